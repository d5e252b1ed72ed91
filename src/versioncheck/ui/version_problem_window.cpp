/*
 * Builds the modal start-up dialog that lists failed version checks and lets the user decide
 * whether to go on. The constructor lays out a warning icon with fixed text, a two-column list and
 * two buttons. "Run anyway" accepts the dialog and "Quit" rejects it, so the caller learns the
 * choice from the result of exec(). The caller fills the list with AddProblem or AddProblems
 * before showing the dialog.
 */
#include "version_problem_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmVersionProblem::TfrmVersionProblem(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVersionProblem"));
    setWindowTitle(QStringLiteral("Twój system operacyjny wymaga aktualizacji !"));
    // Modal, so the rest of the program waits for the user's decision.
    setModal(true);

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    m_text = new QLabel(QStringLiteral("Niektóre pliki w Twoim komputerze są przestarzałe i wymagają aktualizacji. "
                                       "Bez tego program może nie działać poprawnie lub w ogóle się nie uruchamiać. "
                                       "Skontaktuj się z naszą firmą w celu uzyskania dalszej pomocy."),
                        this);
    m_text->setObjectName(QStringLiteral("lblInfo"));
    m_text->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvProblems"));
    // Column 0 is the file text and column 1 the problem; AddProblem fills them in that order.
    m_list->setHeaderLabels({QStringLiteral("Plik"), QStringLiteral("Opis problemu")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->header()->setStretchLastSection(true);
    // The first column starts at 320 pixels; the stretched last column takes the rest of the
    // width.
    m_list->setColumnWidth(0, 320);

    m_runAnyway = new QPushButton(QStringLiteral("Mimo to uruchom program"), this);
    m_runAnyway->setObjectName(QStringLiteral("btnRunAnyway"));
    m_quit = new QPushButton(QStringLiteral("Zakończ pracę z programem"), this);
    m_quit->setObjectName(QStringLiteral("btnQuit"));
    // Quit is the default button, so pressing Enter ends the program rather than starting it past
    // the problems.
    m_quit->setDefault(true);
    connect(m_runAnyway, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    // Stretch factor 1 gives spare horizontal space to the wrapped text, not the icon.
    top->addWidget(m_text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_runAnyway);
    buttons->addWidget(m_quit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The list takes the spare vertical space; the text and button rows keep their natural height.
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(600, 360);
}

void TfrmVersionProblem::AddProblem(const QString &file, const QString &problem)
{
    // Giving the tree as the parent appends the row to the list. Each call adds a new row,
    // duplicates included, and nothing here ever clears the list.
    new QTreeWidgetItem(m_list, {file, problem});
}

void TfrmVersionProblem::AddProblems(const QList<TVersionProblem> &problems)
{
    // The entry's display text goes in the "Plik" column, not its file name.
    for (const TVersionProblem &p : problems)
        AddProblem(p.DisplayText, p.Problem);
}
