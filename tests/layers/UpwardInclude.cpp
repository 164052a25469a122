// Built only by the layering test, which expects it to fail: the character engine sits below
// the messenger monitor, so the monitor's header is out of its reach.
#include "characters/CharacterEngine.h"
#include "monitor/MSNControl.h"
