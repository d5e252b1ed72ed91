/*
 * Builds a modal form from one template page's paper, orientation, four margins and duplex mode,
 * runs it, and on OK copies the edited values into a copy of the page. The page passed in is
 * overwritten only when that copy differs from it, so a cancelled or unchanged dialog leaves it
 * untouched and returns false.
 */
#include "printing/ui/template_page_setup.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Offered in this order; the lookup below is case-sensitive, so a page's paper must be spelled as
// here to select one of these entries.
const QStringList kPapers = {u"A4"_s, u"A3"_s, u"A5"_s, u"B5"_s, u"LETTER"_s, u"LEGAL"_s};

} // namespace

bool EditTemplatePageSetup(QWidget *parent, TTemplatePage &page, const QString &title)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"pageSettings"_s);
    dialog.setWindowTitle(title);
    auto *form = new QFormLayout(&dialog);
    auto *paper = new QComboBox;
    paper->setObjectName(u"paper"_s);
    paper->addItems(kPapers);
    // Keeps an unlisted paper selectable, so pressing OK without touching it does not replace it
    // with the first entry of the list.
    if (!kPapers.contains(page.paper))
        paper->addItem(page.paper);
    paper->setCurrentText(page.paper);
    form->addRow(u"Papier:"_s, paper);
    auto *orientation = new QComboBox;
    orientation->setObjectName(u"orientation"_s);
    orientation->addItems({u"pionowa"_s, u"pozioma"_s});
    // Combo index 1 stands for landscape both here and when reading back; any other orientation
    // value shows as index 0.
    orientation->setCurrentIndex(page.orientation == TTemplateOrientation::Landscape ? 1 : 0);
    form->addRow(u"Orientacja:"_s, orientation);
    QDoubleSpinBox *margins[4];
    const QStringList captions = {u"Margines lewy:"_s, u"Margines górny:"_s, u"Margines prawy:"_s, u"Margines dolny:"_s};
    const double values[4] = {page.marginLeft, page.marginTop, page.marginRight, page.marginBottom};
    for (int i = 0; i < 4; ++i) {
        margins[i] = new QDoubleSpinBox(&dialog);
        margins[i]->setRange(0, 500);
        margins[i]->setDecimals(1);
        margins[i]->setSingleStep(0.5);
        margins[i]->setSuffix(u" mm"_s);
        margins[i]->setValue(values[i]);
        margins[i]->setObjectName(u"margin%1"_s.arg(i));
        form->addRow(captions[i], margins[i]);
    }
    auto *duplex = new QComboBox;
    duplex->setObjectName(u"duplex"_s);
    duplex->addItems({u"Domyślny"_s, u"Pionowy"_s, u"Poziomy"_s, u"Brak"_s});
    // The duplex entries are matched to TTemplateDuplex by position, both here and on reading
    // back, so their order must follow the enum's values.
    duplex->setCurrentIndex(int(page.duplex));
    form->addRow(u"Druk dwustronny:"_s, duplex);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(u"OK"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Anuluj"_s);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TTemplatePage changed = page;
    // Trimmed and upper-cased before the comparison, so the stored name takes the spelling used in
    // kPapers.
    changed.paper = paper->currentText().trimmed().toUpper();
    changed.orientation = orientation->currentIndex() == 1 ? TTemplateOrientation::Landscape : TTemplateOrientation::Portrait;
    changed.marginLeft = margins[0]->value();
    changed.marginTop = margins[1]->value();
    changed.marginRight = margins[2]->value();
    changed.marginBottom = margins[3]->value();
    changed.duplex = TTemplateDuplex(duplex->currentIndex());
    if (changed == page)
        return false;
    page = std::move(changed);
    return true;
}
