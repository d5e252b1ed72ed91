#pragma once
// The expression library reports its faults in the fixed English texts its callers have
// always matched on; a window or a printout that shows one to a user shows it in Polish.

#include <QString>

// The Polish text of an expression library message; a message it does not know is
// returned unchanged.
QString ExpressionMessageInPolish(const QString &message);
