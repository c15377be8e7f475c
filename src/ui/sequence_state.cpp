#include "ui/sequence_state.h"

void enterSequenceState() {
    // TODO: the sequence interpreter and its page runner.
}

void redrawSequenceState() {
    // TODO: the sequence interpreter and its page runner.
}

void updateSequenceState() {
    // TODO: the sequence interpreter and its page runner.
}
