#pragma once
// The chore that changes one setting of a peep (its job stack, orders,
// training, lodging, conversation, squad), as every panel, dialog and click
// of the interface issues it: the operation, the peep by slot and serial,
// and the operation's two words.
#include <cstdint>

class PeepRecord;

void issuePeepSetting(uint32_t operation, const PeepRecord& p, uint32_t a = 0, uint32_t b = 0);
