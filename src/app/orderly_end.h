#pragma once
// The program ended from outside (a logout, a shutdown, kill): windows of documents being
// edited are abandoned without questions (nothing half-filled goes into the database), the
// main window closes and writes the configuration, and every event loop running ends, so
// start-up's teardown closes the database.

class QWidget;

void EndProgramInOrder(QWidget *mainWindow);
// Whether an end was asked for. A request that comes while start-up still waits in a
// message box, before the main loop has begun, means the main loop is not entered at all.
bool ProgramEndRequested();
