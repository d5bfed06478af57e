/*
 * Holds the speaker and language tables and passes parameter changes to registered callbacks. A
 * store is a singly linked list whose nodes come from the context's arena; the newest listener
 * stands at the head, is called first and is the one removed. A speaker travels as a parameter
 * value in the form of the address of its id in the table.
 */
#include "karavel/speech/params.h"

namespace karavel::speech {

const std::array<SpeakerEntry, kSpeakerCount> kSpeakerTable = {{
    {1, MakeGuid("7B175112-C9D7-4F0B-9296-5E7454FED00D")},
    {2, MakeGuid("003C1F36-BC27-48A2-9CF3-279FF8D3BB0D")},
    {3, MakeGuid("D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6")},
    {4, MakeGuid("A9E8D4BC-3B0A-4654-8539-CE51E40637A2")},
    {5, MakeGuid("CD1DB11C-0418-4AFB-97F1-15AA5FFA8CD7")},
    {6, MakeGuid("14CDEE9A-9230-48A7-B811-2A4660E00E59")},
    {7, MakeGuid("C582C3AD-D9EE-494F-849E-21CBA8823FB9")},
    {8, MakeGuid("77332C52-ACF7-4140-8451-65711A75657F")},
    {9, MakeGuid("6E685F51-71BF-416F-8F3A-C4A79817A371")},
    {10, MakeGuid("63E404A5-FA84-4527-AB17-BFEA0588D876")},
    {11, MakeGuid("B9575A63-8C42-4DF6-A6B8-BB037F29B64B")},
    {12, MakeGuid("D4A96AF5-11A6-4AD3-91E3-3F80CF4AF96B")},
    {13, MakeGuid("EC44CB36-1E7B-4586-8021-EF415B505DE3")},
    {14, MakeGuid("9722D017-96A9-400A-B3F9-FC6A4F0DD5CA")},
    {15, MakeGuid("FA5EDF55-71B6-4703-8C01-6E22125F848B")},
    {16, MakeGuid("F31D7446-8DC5-4053-85F2-69BB41B0302A")},
    {17, MakeGuid("4439FE8E-D458-481A-B8AD-B1F0F64534C4")},
    {18, MakeGuid("7F896968-298F-4E87-938D-F53B15EA6042")},
    {19, MakeGuid("70B675F5-CBC6-45A3-BD9B-C90429A12BC9")},
    {20, MakeGuid("B69E6B5F-3565-474D-B671-24E5C900A8A2")},
    {99, MakeGuid("07589BB0-456E-4A2A-965D-627BC831F840")},
}};

const std::array<LanguageCode, 3> kLanguageCodes = {{{0, 1, 1}, {1, 1, 1}, {1, 1, 2}}};

const SpeakerEntry* FindSpeaker(int number) {
  for (const auto& s : kSpeakerTable) {
    if (s.number == number) return &s;
  }
  return nullptr;
}

// Compares addresses without reading through the value, so a number that is no id address in the
// table gives null. An equal GUID stored elsewhere does not match.
const SpeakerEntry* SpeakerAt(ParamValue address) {
  if (address == 0) return nullptr;
  for (const auto& s : kSpeakerTable) {
    if (reinterpret_cast<ParamValue>(&s.id) == address) return &s;
  }
  return nullptr;
}

bool AddParamListener(TtsContext* context, ParamStore* store, ParamListenerFn callback, void* user) {
  auto* node = ArenaNew<ParamListener>(context->arena, ParamListener{callback, user, store->head});
  if (!node) return false;
  store->head = node;
  return true;
}

// Takes no listener argument, so removals must mirror the AddParamListener calls in reverse order.
void RemoveParamListener(TtsContext* context, ParamStore* store) {
  ParamListener* head = store->head;
  if (!head) return;
  store->head = head->next;
  ArenaDelete(context->arena, head);
}

std::uint16_t NotifyParamListeners(TtsContext* context, ParamStore* store, ParamName name, ParamValue value) {
  std::uint16_t result = 0;
  // The result is that of the oldest listener, called last, or 0 with no listeners. l->next is
  // read after the callback, so a callback must not remove its own listener.
  for (ParamListener* l = store->head; l; l = l->next) result = l->callback(context, l->user, name, value);
  return result;
}

}  // namespace karavel::speech
