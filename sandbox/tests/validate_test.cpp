// The e-mail rule shared with the sign-in screens, and field collection.
#include <gtest/gtest.h>

#include "http/api_error.h"
#include "util/validate.h"

namespace {

TEST(EmailRuleTest, Cases) {
  struct Row {
    const char* text;
    bool valid;
  };
  // Nearly every refused row breaks one rule: a one-letter or digit-bearing last label, a dot at
  // either end of the local part or doubled inside it, a label starting with a hyphen.
  for (const auto& row : std::vector<Row>{{"demo@zentia.test", true},
                                          {"first.last@mail.example.com", true},
                                          {"o'neil+tag@example.rs", true},
                                          {"a_b-c@sub-domain.example.org", true},
                                          {"x@example.c", false},
                                          {".dot@example.com", false},
                                          {"two..dots@example.com", false},
                                          {"ends.@example.com", false},
                                          {"no-at.example.com", false},
                                          {"a@-bad.com", false},
                                          {"a@example.c0m", false},
                                          {"space @example.com", false},
                                          {"", false}}) {
    // Streaming the address names the failing row, since all rows share this one assertion.
    EXPECT_EQ(isValidEmail(row.text), row.valid) << row.text;
  }
}

TEST(FieldsTest, CollectsTheFirstProblemOfEveryField) {
  nlohmann::json body{{"name", "   "}, {"count", 1.5}, {"flag", "yes"}, {"text", "ÄÖÜäöü"}};
  Fields f(body);
  EXPECT_FALSE(f.text("name", TextRule{true}));
  EXPECT_FALSE(f.integer("count", true));
  // Being optional excuses only absence: a present value of the wrong type is still recorded.
  EXPECT_FALSE(f.boolean("flag", false));
  // Six umlauts take twelve bytes in UTF-8, so a byte count would exceed the 6.
  EXPECT_EQ(f.text("text", TextRule{true, true, 0, 6}), "ÄÖÜäöü");  // counted in characters, not bytes
  EXPECT_FALSE(f.text("missing", TextRule{false}));
  try {
    f.throwIfInvalid();
    // Without this, a call that throws nothing would skip the checks below and pass.
    FAIL() << "expected a refusal";
  } catch (const ApiError& e) {
    EXPECT_EQ(e.status, 422);
    // name, count and flag make three; text and the absent optional field add none.
    EXPECT_EQ(e.errors.size(), 3u);
    EXPECT_EQ(e.errors["name"][0], "The name field is required.");
  }
}

}  // namespace
