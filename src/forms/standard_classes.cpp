/*
 * Fills the shared class registry with every standard form class, one registerClass call per
 * class. Each call names its class by the template argument alone, so adding a class here needs
 * only its header among the includes and one more line.
 */
#include "forms/standard_classes.h"

#include "forms/class_registry.h"
#include "forms/control_value_setter.h"
#include "forms/form_creator.h"
#include "forms/command_action.h"
#include "forms/container_controls.h"
#include "forms/date_controls.h"
#include "forms/graphic_controls.h"
#include "forms/list_controls.h"
#include "forms/plain_controls.h"
#include "forms/range_controls.h"
#include "forms/field_controls.h"

// Registers the classes in the listed order. Calling it twice registers each class twice, and what
// happens then is decided by registerClass.
void RegisterStandardClasses()
{
    // A reference to the registry singleton, so every registration below goes into the same
    // instance.
    TClassRegistry &r = TClassRegistry::instance();
    r.registerClass<TForm>();
    r.registerClass<TLabel>();
    r.registerClass<TStaticText>();
    r.registerClass<TPanel>();
    r.registerClass<TGroupBox>();
    r.registerClass<TEdit>();
    r.registerClass<TLabeledEdit>();
    r.registerClass<TCommonCalendar>();
    r.registerClass<TMaskEdit>();
    r.registerClass<TMemo>();
    r.registerClass<TComboBox>();
    r.registerClass<TComboBoxEx>();
    r.registerClass<TAction>();
    r.registerClass<TListBox>();
    r.registerClass<TButton>();
    r.registerClass<TSpeedButton>();
    r.registerClass<TBitBtn>();
    r.registerClass<TCheckBox>();
    r.registerClass<TRadioButton>();
    r.registerClass<TScrollBar>();
    r.registerClass<TShape>();
    r.registerClass<TPaintBox>();
    r.registerClass<TImage>();
    r.registerClass<TBevel>();
    r.registerClass<TPage>();
    r.registerClass<TNotebook>();
    r.registerClass<THeader>();
    r.registerClass<TRadioGroup>();
    r.registerClass<TSplitter>();
    r.registerClass<TControlBar>();
    r.registerClass<TToolBar>();
    r.registerClass<TCoolBar>();
    r.registerClass<TTabControl>();
    r.registerClass<TTabSheet>();
    r.registerClass<TPageControl>();
    r.registerClass<TStatusPanel>();
    r.registerClass<TStatusBar>();
    r.registerClass<THeaderControl>();
    r.registerClass<TTreeView>();
    r.registerClass<TTrackBar>();
    r.registerClass<TListView>();
    r.registerClass<TProgressBar>();
    r.registerClass<TRichEdit>();
    r.registerClass<TUpDown>();
    r.registerClass<TAnimate>();
    r.registerClass<TToolButton>();
    r.registerClass<TDateTimePicker>();
    r.registerClass<TMonthCalendar>();
    r.registerClass<TPageScroller>();
    r.registerClass<TScrollBox>();
    r.registerClass<TXPSpeedButton>();
    r.registerClass<TXPHoverLabel>();
    r.registerClass<TXPSectionLabel>();
    r.registerClass<TXPPanel>();
    r.registerClass<TXPTask>();
    r.registerClass<TZeltoEdit>();
    r.registerClass<TZeltoCalcEdit>();
    r.registerClass<TZeltoDBEdit>();
    r.registerClass<TZeltoComboBox>();
    r.registerClass<TZeltoListBox>();
    r.registerClass<TZeltoTabSheet>();
}
