// The program's own views embedded by the main window fill its view container.

#include "app/action_links.h"
#include "app/built_in_forms.h"
#include "app/error_log_window.h"
#include "app/main_window.h"
#include "app/configuration_view.h"
#include "common/app_paths.h"
#include "common/switches.h"
#include "common/configuration.h"
#include "widgets/category_panel.h"
#include "forms/form_factory.h"
#include "test_support.h"

#include <QApplication>
#include <QTreeWidget>

#include <gtest/gtest.h>

// Each built-in form is picked through the tree. Its view must become a child of the container and
// take exactly the container's contents rectangle, so a view left at its own size hint fails the
// geometry check.
TEST(MainWindowViews, ProgramViewsFillTheContainer)
{
    TTestDir dir;
    dir.write(QStringLiteral("forms.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><forms>"
              "<form description=\"Konfiguracja programu\" id=\"Config\"/>"
              "<form description=\"Raport o błędach\" id=\"Error Log\"/></forms>");
    // Points the program's files at the temporary directory, so the forms.xml written above is the
    // catalogue the window reads. It is reset at the end so later tests see no leftover directory.
    SetAppDirForTesting(dir.path());
    SetCommandLineParameters({});
    TZeltoFormList forms;
    RegisterBuiltInForms(&forms);
    TActionLinkHandler links;
    // Settings go to registry.ini inside the temporary directory, so the window's stored placement
    // never touches a real configuration.
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    {
        // The inner scope destroys the window before the app directory is reset below.
        TfrmVarko window(nullptr, &config, &forms, &links);
        window.resize(1000, 700);
        window.show();
        // Lets the show and the first layout happen before any geometry is read.
        QApplication::processEvents();
        for (const QString &entry : {QStringLiteral("Konfiguracja programu"), QStringLiteral("Raport o błędach")}) {
            // MatchRecursive also finds entries placed under a category node, not only top-level
            // items.
            const auto found = window.tree()->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            window.tree()->setCurrentItem(found.first());
            QApplication::processEvents();
            QWidget *view = window.currentView();
            ASSERT_NE(view, nullptr) << entry.toStdString();
            EXPECT_EQ(view->parentWidget(), window.container());
            // contentsRect leaves out the container's frame, so a view covering the frame would
            // not match.
            EXPECT_EQ(view->geometry(), window.container()->contentsRect()) << entry.toStdString();
            if (auto *configView = qobject_cast<TfrmVarkoConfig *>(view)) { // its panels use the width
                // The configuration view's panels must stretch with the container: within 60
                // pixels of its width.
                EXPECT_GT(configView->panelGeneral()->width(), window.container()->width() - 60);
            }
        }
        // The loop selected the error log last, so that view must still be the current one.
        EXPECT_TRUE(qobject_cast<TfrmErrorLog *>(window.currentView()));
    }
    SetAppDirForTesting(QString());
}
