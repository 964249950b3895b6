/*
 * Writes participants to an .xlsx file through libxlsxwriter and hands the result back as an open
 * file. The constructor creates the temporary file, opens the workbook and writes the header;
 * add() then writes one row per call, and finish() closes the workbook and may be called once,
 * with no add() after it. Write errors do not stop the rows: note() keeps the first, and finish()
 * throws for it. If finish() is never reached, the destructor closes the workbook and removes the
 * file.
 */
#include "areas/participants/participants_sheet.h"

#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <stdexcept>

namespace {

// Zero-based column positions. They must match the order of the names in headers(), where ten
// fixed columns come before the first question at 10.
constexpr std::uint16_t kName = 0, kEmail = 1, kPhone = 2, kTelegram = 3, kTickets = 4, kAdmitting = 5, kCheckedIn = 6,
                        kStatus = 7, kOrders = 8, kLastOrder = 9, kFirstQuestion = 10;

// Excel counts days from 1899-12-30; a date cell is that count with a date format.
double excelSerial(std::int64_t unixSeconds) { return static_cast<double>(unixSeconds) / 86400.0 + 25569.0; }

}  // namespace

ParticipantsSheet::ParticipantsSheet(const std::filesystem::path& tempDir, std::vector<QuestionColumn> questions)
    : m_tempDir(tempDir.string()), m_questions(std::move(questions)) {
  auto pattern = (tempDir / "zentia-participants-XXXXXX.xlsx").string();
  // The 5 is the length of the ".xlsx" suffix, which mkstemps leaves alone while it replaces the X
  // characters before it. The descriptor is closed at once, since the library opens the file
  // itself by name.
  const int fd = ::mkstemps(pattern.data(), 5);
  if (fd < 0) throw std::runtime_error("cannot create a temporary file in " + m_tempDir);
  ::close(fd);
  m_path = pattern;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = m_tempDir.data();
  m_book = workbook_new_opt(m_path.c_str(), &options);
  if (!m_book) {
    // The destructor does not run when a constructor throws, so the file has to be removed here.
    std::filesystem::remove(m_path);
    throw std::runtime_error("cannot start the spreadsheet " + m_path.string());
  }
  m_sheet = workbook_add_worksheet(m_book, "Participants");
  m_bold = workbook_add_format(m_book);
  format_set_bold(m_bold);
  m_date = workbook_add_format(m_book);
  format_set_num_format(m_date, "yyyy-mm-dd hh:mm");

  // Widths are set before any row: in constant-memory mode rows are written out as they come.
  worksheet_set_column(m_sheet, kName, kName, 28, nullptr);
  worksheet_set_column(m_sheet, kEmail, kEmail, 32, nullptr);
  worksheet_set_column(m_sheet, kPhone, kTelegram, 18, nullptr);
  worksheet_set_column(m_sheet, kTickets, kCheckedIn, 11, nullptr);
  worksheet_set_column(m_sheet, kStatus, kStatus, 16, nullptr);
  worksheet_set_column(m_sheet, kOrders, kOrders, 9, nullptr);
  worksheet_set_column(m_sheet, kLastOrder, kLastOrder, 18, m_date);
  // Three questions take columns 10 to 12. With none, the last column would be 9, before the
  // first, so the call is skipped.
  if (!m_questions.empty())
    worksheet_set_column(m_sheet, kFirstQuestion, static_cast<lxw_col_t>(kFirstQuestion + m_questions.size() - 1), 24,
                         nullptr);
  worksheet_freeze_panes(m_sheet, 1, 0);
  const auto names = headers(m_questions);
  for (std::size_t c = 0; c < names.size(); ++c)
    note(worksheet_write_string(m_sheet, 0, static_cast<lxw_col_t>(c), names[c].c_str(), m_bold));
  // Row 0 is the header. In constant-memory mode a row cannot be revisited once a later one is
  // begun, so m_row only moves forward.
  m_row = 1;
}

ParticipantsSheet::~ParticipantsSheet() {
  // m_book is still set only when finish() did not run, for example when reading the rows threw.
  // The error_code overload keeps the removal from throwing out of a destructor.
  if (m_book) {
    workbook_close(m_book);
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
  }
}

std::vector<std::string> ParticipantsSheet::headers(const std::vector<QuestionColumn>& questions) {
  std::vector<std::string> out = {"Name",      "E-mail",     "Phone",  "Telegram", "Tickets",
                                  "Admitting", "Checked in", "Status", "Orders",   "Last order (UTC)"};
  for (const auto& q : questions) out.push_back(q.label);
  return out;
}

std::string ParticipantsSheet::entryStatus(const ParticipantRow& row) {
  // With no admitting ticket the cell stays empty. Otherwise, for three admitting tickets, 3
  // checked in gives Checked in, 1 gives Partial and 0 gives Not checked in.
  if (row.ticketsTotal <= 0) return {};
  if (row.entered()) return "Checked in";
  if (row.ticketsCheckedIn > 0) return "Partial";
  return "Not checked in";
}

void ParticipantsSheet::note(int error) {
  // The first error is kept because later ones are often just its consequences.
  if (m_error == LXW_NO_ERROR) m_error = error;
}

void ParticipantsSheet::text(int col, const std::optional<std::string>& value) {
  // A missing or empty value writes no cell at all, so it remains truly blank in the sheet.
  if (value && !value->empty())
    note(worksheet_write_string(m_sheet, m_row, static_cast<lxw_col_t>(col), value->c_str(), nullptr));
}

void ParticipantsSheet::add(const ParticipantRow& row) {
  text(kName, row.name);
  text(kEmail, row.email);
  text(kPhone, row.phone);
  text(kTelegram, row.telegram);
  note(worksheet_write_number(m_sheet, m_row, kTickets, static_cast<double>(row.ticketsCount), nullptr));
  note(worksheet_write_number(m_sheet, m_row, kAdmitting, static_cast<double>(row.ticketsTotal), nullptr));
  note(worksheet_write_number(m_sheet, m_row, kCheckedIn, static_cast<double>(row.ticketsCheckedIn), nullptr));
  text(kStatus, entryStatus(row));
  note(worksheet_write_number(m_sheet, m_row, kOrders, static_cast<double>(row.ordersCount), nullptr));
  // The time is stored as a number of days, so it sorts as a date: 43200 seconds becomes 0.5 +
  // 25569 = 25569.5, noon on the first day of Unix time.
  if (row.lastOrderAt) note(worksheet_write_number(m_sheet, m_row, kLastOrder, excelSerial(*row.lastOrderAt), m_date));
  // Answers are matched by field id, not by position, because a buyer may have skipped questions;
  // a skipped one leaves its cell blank.
  for (std::size_t q = 0; q < m_questions.size(); ++q)
    for (const auto& a : row.answers)
      if (a.fieldId == m_questions[q].id) text(static_cast<int>(kFirstQuestion + q), a.value);
  ++m_row;
}

FinishedFile ParticipantsSheet::finish() {
  const auto closed = workbook_close(m_book);
  // Closing frees the workbook even when it reports an error, so the pointer is cleared before
  // anything can throw and the destructor does not close it again.
  m_book = nullptr;
  std::error_code ignored;
  if (m_error != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
    std::filesystem::remove(m_path, ignored);
    throw std::runtime_error(std::string("writing the spreadsheet failed: ") +
                             lxw_strerror(static_cast<lxw_error>(closed != LXW_NO_ERROR ? closed : m_error)));
  }
  std::FILE* raw = std::fopen(m_path.c_str(), "rb");
  std::error_code sizeError;
  const auto size = std::filesystem::file_size(m_path, sizeError);
  // Unlinked at once: the open handle keeps the data for the reply, and no name is left behind
  // even if the client goes away or the process ends mid-download.
  std::filesystem::remove(m_path, ignored);
  if (!raw || sizeError) {
    // Nothing owns the raw handle yet, so it is closed by hand before throwing.
    if (raw) std::fclose(raw);
    throw std::runtime_error("cannot reopen the finished spreadsheet");
  }
  // The last copy of the shared pointer closes the file, which also frees its disk space, as its
  // name is already gone.
  return {std::shared_ptr<std::FILE>(raw, [](std::FILE* f) { std::fclose(f); }), static_cast<std::size_t>(size)};
}
