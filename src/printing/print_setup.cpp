#include "printing/print_setup.h"

namespace {
TPrintSetup g_registered;
}

TPrintSetupRegistration::TPrintSetupRegistration(const TPrintSetup &setup) : m_previous(g_registered)
{
    g_registered = setup;
}

TPrintSetupRegistration::~TPrintSetupRegistration()
{
    g_registered = m_previous;
}

TPrintSetup RegisteredPrintSetup()
{
    return g_registered;
}
