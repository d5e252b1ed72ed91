/*
 * Keeps the subcommands the registrars append as other files start up, in a function-local static
 * that exists on first use, and prints usage errors.
 */
#include "command_registry.h"

namespace {

QList<TCliCommand> &commands()
{
    static QList<TCliCommand> list;
    return list;
}

} // namespace

TCliRegistrar::TCliRegistrar(const TCliCommand &command)
{
    commands().append(command);
}

const QList<TCliCommand> &CliCommands()
{
    return commands();
}

int CliUsageError(TCliContext &context, const QString &usage)
{
    context.err << "usage: papyra-cli " << usage << Qt::endl;
    return 2;
}
