#include "host/quiet_standard_error.h"

// The system's sound libraries on Windows print nothing of their own: nothing to hold.
QuietStandardError::QuietStandardError() = default;

QuietStandardError::~QuietStandardError() = default;
