#pragma once
// The participants spreadsheet (.xlsx): a header row, then one row per participant written as
// it comes, with the library's constant-memory mode, so an event of any size is never held
// whole. The finished file is handed out open and already unlinked from its temporary folder:
// it is gone once the last reader closes it, whatever happens to the download.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "areas/participants/participant_store.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

struct FinishedFile {
  std::shared_ptr<std::FILE> file;
  std::size_t size = 0;
};

class ParticipantsSheet {
 public:
  // Throws when the temporary file cannot be made.
  ParticipantsSheet(const std::filesystem::path& tempDir, std::vector<QuestionColumn> questions);
  ~ParticipantsSheet();
  ParticipantsSheet(const ParticipantsSheet&) = delete;
  ParticipantsSheet& operator=(const ParticipantsSheet&) = delete;

  void add(const ParticipantRow& row);
  // Closes the workbook and answers the open file; throws when the library reports an error.
  FinishedFile finish();

  static std::vector<std::string> headers(const std::vector<QuestionColumn>& questions);
  // What the status column says, as the list's badge does; empty when nothing admits.
  static std::string entryStatus(const ParticipantRow& row);

 private:
  void note(int error);  // keeps the first error the library reports
  void text(int col, const std::optional<std::string>& value);

  std::filesystem::path m_path;
  std::string m_tempDir;
  std::vector<QuestionColumn> m_questions;
  lxw_workbook* m_book = nullptr;
  lxw_worksheet* m_sheet = nullptr;
  lxw_format* m_bold = nullptr;
  lxw_format* m_date = nullptr;
  std::uint32_t m_row = 0;
  int m_error = 0;
};
