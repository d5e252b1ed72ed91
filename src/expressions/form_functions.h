#pragma once
// The functions that expression files, print conditions and import scripts may call
// besides those of the expression library (SUM, ASK, DOGROSZA, FORMAT, NIP ...). One
// table row per function: its name, the parameters it reads, what a failure inside it
// gives, and the code that computes it.

#include "expressions/expression_tree.h"

#include <QLatin1StringView>
#include <QString>

class TConditionDialogs;

// What a call sees: its parameters, the type the evaluation runs in (IFEMPTY answers by
// it) and the questions ASK and MESSAGEBOX put (none: ASK answers 0, MESSAGEBOX writes
// to stderr).
struct TFormFunctionCall
{
    const TParameterList &params;
    bool numeric = false;
    TConditionDialogs *dialogs = nullptr;
};

struct TFormFunction
{
    // How a failure inside the function (a missing or unreadable parameter, a fault of the
    // arithmetic) is answered.
    enum TOnFailure {
        Raise,       // the evaluation fails: a condition counts as satisfied, a value is ""
        Fallback,    // the function answers fallbackValue
        AsUnknown,   // the name counts as not a function at all
    };

    QLatin1StringView name;
    // Parameters read by position before anything else happens; the first one missing is
    // a failure. Functions taking any number read what is there.
    int arity;
    TOnFailure onFailure;
    double fallbackValue;
    // Called with a parameter list; DATE alone is also called without one ("DATE").
    TExpressionPtr (*compute)(const TFormFunctionCall &call);
    bool callableWithoutParameters = false;
};

// The row of the upper-case name, or none.
const TFormFunction *FindFormFunction(const QString &name);

// Runs the function under its failure rule; none when it counts as unknown.
TExpressionPtr CallFormFunction(const TFormFunction &function, const TFormFunctionCall &call);
