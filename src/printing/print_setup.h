#pragma once
// What every print of a program shares: the windows the page engine opens and the printer
// chosen in the printer set-up. The program makes them once at start-up; whoever creates a
// print runner hands them to it. The registration is for code that creates a runner with no
// way to reach the program's own.

class TPrintUi;
class TPrinterChoice;

struct TPrintSetup
{
    TPrintUi *ui = nullptr;            // none: nothing is shown or asked
    TPrinterChoice *printer = nullptr; // none: the runner keeps a choice of its own
};

// Makes a setup the registered one for as long as it lives, then puts back the one before.
class TPrintSetupRegistration
{
public:
    explicit TPrintSetupRegistration(const TPrintSetup &setup);
    ~TPrintSetupRegistration();
    TPrintSetupRegistration(const TPrintSetupRegistration &) = delete;
    TPrintSetupRegistration &operator=(const TPrintSetupRegistration &) = delete;

private:
    TPrintSetup m_previous;
};

// The registered setup; an empty one when nothing is registered.
TPrintSetup RegisteredPrintSetup();
