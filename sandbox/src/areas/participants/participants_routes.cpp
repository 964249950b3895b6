// The participants of one of the organizer's events: GET /events/{uuid}/participants (paged,
// with search and the entered filter) and .../participants/export (the same rows as an .xlsx).
#include <algorithm>
#include <filesystem>

#include "areas/area.h"
#include "areas/events/event_store.h"
#include "areas/participants/participant_store.h"
#include "areas/participants/participants_demo.h"
#include "areas/participants/participants_sheet.h"
#include "core/business_constants.h"
#include "core/organizer_scope.h"
#include "http/envelope.h"
#include "util/query_params.h"

namespace {

using nlohmann::json;

constexpr const char* kXlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// Shared by the list and the export, so both select the same participants. Each handler calls
// throwIfInvalid() afterwards, once all its own parameters are read.
ParticipantFilter readFilter(QueryParams& params) {
  ParticipantFilter filter;
  filter.search = params.text("search", 255);
  // Three states: yes gives true, no gives false, and an absent parameter leaves the filter unset
  // so that everyone is listed.
  if (auto entered = params.oneOf("entered", {"yes", "no"})) filter.entered = *entered == "yes";
  return filter;
}

std::string eventName(Db& db, std::int64_t eventId) {
  Stmt s(db, "SELECT name FROM events WHERE id = ?");
  s.with(eventId).step();
  return s.text(0);
}

Reply listParticipants(Call& call) {
  QueryParams params(call);
  auto filter = readFilter(params);
  const auto page = params.integer("page", 1, 1'000'000).value_or(1);
  const auto perPage = params.integer("per_page", 1, kMaxPerPage).value_or(20);
  // Parameters are checked before the organizer scope is opened, so a bad request does no database
  // work here.
  params.throwIfInvalid();

  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    const auto uuid = s.call().param("uuid");
    const auto eventId = EventStore(s.db(), s.organizerId(), s.now()).requireId(uuid);
    ParticipantStore store(s.db(), eventId);
    const auto [found, counts] = store.page(filter, page, perPage);
    // The store's counts ignore the entered filter, so the total for the chosen filter is derived
    // from them. With 50 participants of whom 12 entered, the total is 50 without a filter, 12 for
    // yes and 38 for no.
    const auto total = !filter.entered   ? counts.total
                       : *filter.entered ? counts.entered
                                         : counts.total - counts.entered;
    json rows = json::array();
    for (const auto& row : found) rows.push_back(participantJson(row));

    // Rounds up: 41 rows at 20 per page give (41 + 19) / 20 = 3 pages. An empty list still has one
    // page, so the last link stays valid.
    const auto lastPage = std::max<std::int64_t>(1, (total + perPage - 1) / perPage);
    // Taken now because rows is moved into the envelope below.
    const auto count = static_cast<std::int64_t>(rows.size());
    // Positions count from 1: page 3 at 20 per page starts at 41, and if it holds one row, to is
    // 41 as well. A page without rows reports null for both.
    const auto from = (page - 1) * perPage + 1;
    json meta{{"current_page", page},
              {"last_page", lastPage},
              {"per_page", perPage},
              {"total", total},
              {"from", count > 0 ? json(from) : json(nullptr)},
              {"to", count > 0 ? json(from + count - 1) : json(nullptr)},
              {"counts",
               {{"total", counts.total}, {"entered", counts.entered}, {"not_entered", counts.total - counts.entered}}},
              {"event", {{"name", eventName(s.db(), eventId)}}}};
    auto link = [&](std::int64_t p) {
      return std::string(kApiBase) + "/events/" + uuid + "/participants?page=" + std::to_string(p);
    };
    auto body = envelope::paged(std::move(rows), std::move(meta));
    // From a page past the end, prev leads to the last real page: page 9 of 3 gives min(8, 3) = 3.
    // next is null there and on the last page.
    body["links"] = {{"first", link(1)},
                     {"last", link(lastPage)},
                     {"prev", page > 1 ? json(link(std::min(page - 1, lastPage))) : json(nullptr)},
                     {"next", page < lastPage ? json(link(page + 1)) : json(nullptr)}};
    return Reply::json(200, std::move(body));
  });
}

// The file is finished before the first byte goes out, with the database connection handed
// back first; only then is it streamed, so a slow client holds a file handle, not the database.
Reply exportParticipants(Call& call) {
  QueryParams params(call);
  auto filter = readFilter(params);
  params.throwIfInvalid();

  // Only the finished file leaves the lambda; the store and the sheet, which depend on the open
  // scope, end inside it.
  auto file = OrganizerScope::read(call, [&](OrganizerScope& s) {
    const auto eventId = EventStore(s.db(), s.organizerId(), s.now()).requireId(s.call().param("uuid"));
    ParticipantStore store(s.db(), eventId);
    // The questions are read first because the sheet writes its header row in the constructor and
    // cannot add columns later.
    ParticipantsSheet sheet(std::filesystem::temp_directory_path(), store.questions());
    // Each row goes from the query straight into the sheet, so the rows are not gathered in
    // memory.
    store.each(filter, [&](const ParticipantRow& row) { sheet.add(row); });
    return sheet.finish();
  });
  auto reply = Reply::streamedFile(std::move(file.file), file.size, kXlsxType);
  reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"participants.xlsx\"");
  // The file holds names and contact details, so caches are told not to keep a copy.
  reply.headers.emplace_back("Cache-Control", "no-store");
  return reply;
}

void registerParticipantsRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/events/{uuid}/participants", org, listParticipants);
  router.get("/events/{uuid}/participants/export", org, exportParticipants);
}

}  // namespace

// A const object at namespace scope is local to its source file by default; extern makes this one
// visible to the rest of the program.
extern const Area kParticipantsArea{"participants", registerParticipantsRoutes, seedParticipantsDemo};
