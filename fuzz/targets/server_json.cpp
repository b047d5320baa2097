// The maker's server answers as records: every top-level record type read
// from the same bytes, with the depth check the client applies. An answer is
// a record or none; nothing else may come out.
#include "fuzz/FuzzSupport.h"
#include "modules/server/ServerRecords.h"

namespace Server = Nuvra::Module::Server;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body = fuzzsupport::asText(data, size);
  constexpr int kDepth = 64;  // the shipped setting
  (void)Server::JsonDepthWithin(body, kDepth);
  if (auto r = Server::ParseRecord<Server::InitResponse>(body, kDepth)) {
    // Null list elements are left out.
    (void)r->event_info.size();
    (void)r->popup_list.size();
  }
  (void)Server::ParseRecord<Server::LogResponse>(body, kDepth);
  (void)Server::ParseRecord<Server::ResponseBase>(body, kDepth);
  (void)Server::ParseRecord<Server::StatusInfo>(body, kDepth);
  return 0;
}
