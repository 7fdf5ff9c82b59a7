/*
 * Fills a property grid from the last selected HUD item and writes edits back into the records of
 * the whole selection. load() takes a selection; a grid change is queued in m_pending and applied
 * later by PropertyUpdaterExecutor, or by commitPending() when a new selection arrives first.
 * applyProperty() then updates the items, has the editor save and reposition them, and emits
 * sigItemChanging before and sigItemChanged after. Colour ranges go a parallel way: the list
 * control is read back into the items' condFormat, and named presets are loaded into it and stored
 * from it.
 */
#include "Gui/HudEditor/vnGroupEditorItemProperties.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/valnum.h>

#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnListItems.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupEditorConfig.h"
#include "Gui/HudEditor/wdColorRange.h"
#include "Gui/WindowDialogUserInput.h"

// ---- colour property ------------------------------------------------------------------

vnColorProperty::vnColorProperty(const wxString& label, const wxColour& colour)
    : wxColourProperty(label, label, colour.IsOk() ? colour : *wxBLACK)
{
    // The base class is given black in place of an invalid colour; marking the value unspecified
    // afterwards makes getColour() answer the null colour instead of that black.
    if (!colour.IsOk())
        SetValueToUnspecified();
}

// Accepts whatever is entered; its real work is noticing the step from a set value to an empty
// one. The flag stays up until clearableColour() or keptColour() consumes it while applying.
bool vnColorProperty::ValidateValue(wxVariant& value, wxPGValidationInfo& info) const
{
    if (!GetValue().IsNull() && value.IsNull())
        cleared = true;
    (void)info;
    return true;
}

wxSize vnColorProperty::OnMeasureImage(int) const
{
    // The swatch is 20 pixels wide; -1 leaves the height to the grid.
    return wxSize(20, -1);
}

void vnColorProperty::OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData)
{
    wxColourProperty::OnCustomPaint(dc, rect, paintData);
}

wxColour vnColorProperty::getColour() const
{
    // The variant can hold a plain wxColour, as setColour() stores it, or the colour property's
    // own value type, so both forms are unpacked. An unspecified value gives the null colour,
    // which callers detect with IsOk().
    const wxVariant value = GetValue();
    if (value.IsNull())
        return wxColour();
    wxColour colour;
    if (value.GetType() == "wxColour")
        colour << value;
    else
        colour = GetVal(&value).m_colour;
    return colour;
}

void vnColorProperty::setColour(const wxColour& colour)
{
    // An invalid colour turns into an unspecified value rather than being stored, so getColour()
    // returns it as null again.
    if (!colour.IsOk())
    {
        SetValueToUnspecified();
        return;
    }
    wxVariant value;
    value << colour;
    SetValue(value);
}

// ---- the statistic item's properties ----------------------------------------------------

namespace
{
const char* const FONT = "Font";
const char* const FORE = "Foreground";
const char* const BACK = "Background";
const char* const TRANS = "Transparent Background";
const char* const DECIMALS = "Decimals";
const char* const TIMES = "Show Times/Opportunities";
const char* const HIDE_ABOVE = "Hide Opportunities Above";
const char* const MIN_OPPS = "Minimum Opportunities";
const char* const PREFIX = "Prefix";
const char* const PREFIX_COLOR = "Prefix Color";
const char* const SUFFIX = "Suffix";
const char* const SUFFIX_COLOR = "Suffix Color";
const char* const POSITION = "Position";
const char* const HAS_POSITION = "Has Position";
const char* const ALIGN = "Alignment (Grid Only)";
const char* const SPAN = "Column Span (Grid Only)";
const char* const POPUP = "Popup";

// Builds a usable font from a stored record: a point size of zero or less becomes 10, and a
// description that gives no valid font falls back to the normal system font.
wxFont fontOf(const LayoutManager::font_info& info)
{
    wxFontInfo fi(info.pointSize > 0 ? info.pointSize : 10);
    fi.Family(static_cast<wxFontFamily>(info.family))
        .FaceName(info.faceName)
        .Style(static_cast<wxFontStyle>(info.style))
        .Weight(info.weight)
        .Underlined(info.underlined);
    wxFont font(fi);
    if (!font.IsOk())
        font = *wxNORMAL_FONT;
    return font;
}

// The property is constructed with one value and then set to the record's. The range is checked
// only when low <= high, so callers pass 1, 0 to ask for a field without limits, while -1, 10
// restricts the entry to that span.
void intProperty(wxPropertyGrid* grid, const wxString& label, long created, long value, int low, int high)
{
    wxPGProperty* prop = grid->Append(new wxIntProperty(label, label, created));
    if (low <= high)
    {
        wxIntegerValidator<long> validator;
        validator.SetRange(low, high);
        prop->SetValidator(validator);
    }
    prop->SetValue(value);
}

// Labels and values run in parallel, so both arrays need the same length. The stored number is the
// entry from values, not its position in the list.
void choiceProperty(wxPropertyGrid* grid, const wxString& label, const Array<wxString>& labels,
                    const Array<int>& values, long value)
{
    wxPGChoices choices;
    for (int i = 0; i < labels.getCount(); ++i)
        choices.Add(labels[i], values[i]);
    wxPGProperty* prop = grid->Append(new wxEnumProperty(label, label, choices, values.getCount() ? values[0] : 0));
    // A value that is not among the choices is not set; the property then keeps the first entry it
    // was created with.
    if (choices.Index(static_cast<int>(value)) >= 0)
        prop->SetValue(value);
}

Array<wxString> strings(std::initializer_list<const char*> list)
{
    Array<wxString> out;
    for (const char* s : list)
        out.add(wxString::FromUTF8(s));
    return out;
}

Array<int> ints(std::initializer_list<int> list)
{
    Array<int> out;
    for (int v : list)
        out.add(v);
    return out;
}

// An empty name selects every property, which lets the apply functions write a whole item in one
// call; otherwise just the property with that label is written.
bool wants(const wxString& name, const char* label)
{
    return name.empty() || name == label;
}

// Falls back when the property is absent or unspecified. Callers pass the record's current value
// as fallback, so an emptied number field, or one the grid was built without, leaves the record as
// it was.
long intOf(wxPropertyGrid* grid, const char* label, long fallback)
{
    wxPGProperty* prop = grid->GetProperty(label);
    if (!prop || prop->GetValue().IsNull())
        return fallback;
    return prop->GetValue().GetLong();
}

// Applies a colour that may be emptied: an emptied field gives the null colour.
void clearableColour(wxPropertyGrid* grid, const char* label, wxColour& target)
{
    // The cast gives null both for a missing property and for one of another type; the target is
    // then left alone.
    auto* prop = dynamic_cast<vnColorProperty*>(grid->GetProperty(label));
    if (!prop)
        return;
    const wxColour colour = prop->getColour();
    // The flag can be dropped here because the property's value is made null along with it. When
    // several items are selected, the call for the next item still reads an invalid colour and
    // empties that item too.
    if (prop->cleared || !colour.IsOk())
    {
        target = wxColour();
        prop->setColour(wxColour());
        prop->cleared = false;
        return;
    }
    target = colour;
}

// A colour that must stay valid: an emptied field keeps the previous colour.
void keptColour(wxPropertyGrid* grid, const char* label, wxColour& target)
{
    auto* prop = dynamic_cast<vnColorProperty*>(grid->GetProperty(label));
    if (!prop)
        return;
    // The flag is reset whichever way this goes, so an emptied foreground or background does not
    // count as cleared at the next apply. With no valid colour, the field is refilled from the
    // record.
    const wxColour colour = prop->getColour();
    prop->cleared = false;
    if (colour.IsOk())
        target = colour;
    else
        prop->setColour(target);
}
} // namespace

// Rebuilds the grid for a statistic. Labels double as property names, and
// vnStatItemApplyProperties() looks them up by the same constants, so a property added here needs
// its counterpart there.
void vnStatItemPopulateProperties(wxPropertyGrid* grid, vnGroupEditorEntry& item, const vnItemPropertyContext& context)
{
    grid->Clear();
    const LayoutManager::group_item_info& rec = item.getRecord();
    const bool numeric = item.sample.numeric;

    grid->Append(new wxFontProperty(FONT, FONT, fontOf(rec.font)));
    auto* fore = new vnColorProperty(FORE, *wxWHITE);
    grid->Append(fore);
    // Foreground and background are shown with a real colour even when the record has none: white
    // and black stand in. The prefix and suffix colours below may stay empty.
    fore->setColour(rec.colorFore.IsOk() ? rec.colorFore : *wxWHITE);
    auto* back = new vnColorProperty(BACK, *wxBLACK);
    grid->Append(back);
    back->setColour(rec.colorBack.IsOk() ? rec.colorBack : *wxBLACK);
    wxPGProperty* trans = grid->Append(new wxBoolProperty(TRANS, TRANS, true));
    trans->SetValue(rec.transBack);
    // These four fields exist for numeric statistics alone. On applying, a non-numeric item gets 0
    // or TIMES_OPPS_NONE for them instead of a value from the grid.
    if (numeric)
    {
        intProperty(grid, DECIMALS, 2, rec.decimals, -1, 10);
        choiceProperty(grid, TIMES,
                       strings({"Do Not Show", "Show Times/Opportunities", "Show Times Only", "Show Opportunities Only"}),
                       ints({0, 1, 2, 3}), rec.percent);
        // The range 1, 0 is empty on purpose: intProperty() then installs no validator.
        intProperty(grid, HIDE_ABOVE, 0, rec.maxOpps, 1, 0);
        intProperty(grid, MIN_OPPS, 0, rec.minOpps, 1, 0);
    }
    grid->Append(new wxStringProperty(PREFIX, PREFIX, wxEmptyString))->SetValue(rec.prefix);
    auto* prefixColour = new vnColorProperty(PREFIX_COLOR, wxColour());
    grid->Append(prefixColour);
    prefixColour->setColour(rec.prefixColor);
    grid->Append(new wxStringProperty(SUFFIX, SUFFIX, wxEmptyString))->SetValue(rec.suffix);
    auto* suffixColour = new vnColorProperty(SUFFIX_COLOR, wxColour());
    grid->Append(suffixColour);
    suffixColour->setColour(rec.suffixColor);
    // The values do not follow the order of the labels: the small blind is listed first but stored
    // as 2, the big blind as 1. Keep the two lists aligned when changing either.
    choiceProperty(grid, POSITION,
                   strings({"Any", "Small Blind (SB)", "Big Blind (BB)", "Early (EP)", "Middle (MP)", "Cut Off (CO)",
                            "Button (BTN)"}),
                   ints({0, 2, 1, 3, 4, 5, 6}), rec.positionType);
    Array<wxString> hasLabels;
    Array<int> hasValues;
    vnHasPositionChoices(context.categories, hasLabels, hasValues);
    choiceProperty(grid, HAS_POSITION, hasLabels, hasValues, rec.hasPosition);
    // With one choice or none there is nothing to pick. The property is hidden, not left out, so
    // GetProperty() still finds it when values are applied.
    if (hasLabels.getCount() <= 1)
        grid->HideProperty(HAS_POSITION, true);
    choiceProperty(grid, ALIGN, strings({"Left", "Center", "Right"}), ints({0, 2304, 512}), rec.align);
    intProperty(grid, SPAN, 1, rec.gridSpan, 0, 100);
    // Items inside a popup group get no popup field. Applying therefore checks that the property
    // exists before touching rec.popup.
    if (!context.popupGroup)
    {
        Array<wxString> labels = strings({"No Popup"});
        Array<int> values = ints({0});
        // Choice 0 means no popup and choice i + 1 means popupNames[i]. With names A and B and a
        // record naming B, shown becomes 2. The test for 0 makes the first of two equal names win;
        // a name missing from the list shows as "No Popup".
        long shown = 0;
        for (int i = 0; i < context.popupNames.getCount(); ++i)
        {
            labels.add(context.popupNames[i]);
            values.add(i + 1);
            if (shown == 0 && context.popupNames[i] == rec.popup)
                shown = i + 1;
        }
        choiceProperty(grid, POPUP, labels, values, shown);
    }
}

// Writes one property, or all of them for an empty name, from the grid into the item. Returns true
// when the font field was handled, which makes the caller rebuild the grid. popupNames must be the
// list the grid was filled with, since the popup is stored there as an index.
bool vnStatItemApplyProperties(wxPropertyGrid* grid, const wxString& name, vnGroupEditorEntry& item,
                               const Array<wxString>& popupNames)
{
    LayoutManager::group_item_info& rec = item.record();
    // Taken from the item being written, not from the one that filled the grid. In a mixed
    // selection each item thus decides for itself: a decimals value of 3 goes to the numeric ones,
    // the others get 0.
    const bool numeric = item.sample.numeric;
    bool fontApplied = false;
    if (wants(name, FONT))
        if (wxPGProperty* prop = grid->GetProperty(FONT))
        {
            wxFont font;
            font << prop->GetValue();
            // An invalid font leaves the record's font untouched, yet the function still reports
            // true, so the rebuilt grid shows the recorded font again.
            if (font.IsOk())
            {
                rec.font.pointSize = font.GetPointSize();
                rec.font.family = static_cast<int32_t>(font.GetFamily());
                rec.font.faceName = font.GetFaceName();
                rec.font.style = static_cast<int32_t>(font.GetStyle());
                rec.font.weight = static_cast<int32_t>(font.GetNumericWeight());
                rec.font.underlined = font.GetUnderlined();
            }
            fontApplied = true;
        }
    if (wants(name, FORE))
        keptColour(grid, FORE, rec.colorFore);
    if (wants(name, BACK))
        keptColour(grid, BACK, rec.colorBack);
    if (wants(name, DECIMALS))
        rec.decimals = numeric ? static_cast<int32_t>(intOf(grid, DECIMALS, rec.decimals)) : 0;
    if (wants(name, PREFIX))
        if (wxPGProperty* prop = grid->GetProperty(PREFIX))
            rec.prefix = prop->GetValueAsString();
    if (wants(name, PREFIX_COLOR))
        clearableColour(grid, PREFIX_COLOR, rec.prefixColor);
    if (wants(name, SUFFIX))
        if (wxPGProperty* prop = grid->GetProperty(SUFFIX))
            rec.suffix = prop->GetValueAsString();
    if (wants(name, SUFFIX_COLOR))
        clearableColour(grid, SUFFIX_COLOR, rec.suffixColor);
    if (wants(name, ALIGN))
        rec.align = static_cast<int32_t>(intOf(grid, ALIGN, rec.align));
    if (wants(name, TIMES))
        rec.percent = numeric ? static_cast<LayoutManager::times_opps_e>(intOf(grid, TIMES, rec.percent))
                              : LayoutManager::TIMES_OPPS_NONE;
    if (wants(name, HIDE_ABOVE))
        rec.maxOpps = numeric ? static_cast<int32_t>(intOf(grid, HIDE_ABOVE, rec.maxOpps)) : 0;
    if (wants(name, MIN_OPPS))
        rec.minOpps = numeric ? static_cast<int32_t>(intOf(grid, MIN_OPPS, rec.minOpps)) : 0;
    if (wants(name, TRANS))
        if (wxPGProperty* prop = grid->GetProperty(TRANS))
            rec.transBack = prop->GetValue().GetBool();
    if (wants(name, POSITION))
        rec.positionType = static_cast<LayoutManager::position_type_e>(intOf(grid, POSITION, rec.positionType));
    if (wants(name, HAS_POSITION))
        rec.hasPosition = static_cast<LayoutManager::has_position_e>(intOf(grid, HAS_POSITION, rec.hasPosition));
    if (wants(name, SPAN))
        rec.gridSpan = static_cast<int32_t>(intOf(grid, SPAN, rec.gridSpan));
    // Testing for the property first matters: in a popup group it is absent, and intOf() would
    // answer 0, which would erase the popup name.
    if (wants(name, POPUP) && grid->GetProperty(POPUP))
    {
        // Undoes the shift made while populating: choice 2 gives index 1 and so popupNames[1];
        // choice 0 gives -1 and empties the name. An index beyond the list empties it as well.
        const long index = intOf(grid, POPUP, 0) - 1;
        rec.popup = index >= 0 && index < popupNames.getCount() ? popupNames[static_cast<int>(index)] : wxString();
    }
    return fontApplied;
}

namespace
{
const char* const TEXT = "Text";

// Adds the popup choice with the same numbering as for statistics: 0 for none, i + 1 for
// popupNames[i]. Popup groups get no such field.
void popupProperty(wxPropertyGrid* grid, const LayoutManager::group_item_info& rec, const vnItemPropertyContext& context)
{
    if (context.popupGroup)
        return;
    Array<wxString> labels = strings({"No Popup"});
    Array<int> values = ints({0});
    long shown = 0;
    for (int i = 0; i < context.popupNames.getCount(); ++i)
    {
        labels.add(context.popupNames[i]);
        values.add(i + 1);
        if (shown == 0 && context.popupNames[i] == rec.popup)
            shown = i + 1;
    }
    choiceProperty(grid, POPUP, labels, values, shown);
}

// Copies the font field into the record. False means just that the grid has no font field; an
// invalid font still returns true, though the record keeps its old font.
bool applyFont(wxPropertyGrid* grid, LayoutManager::group_item_info& rec)
{
    wxPGProperty* prop = grid->GetProperty(FONT);
    if (!prop)
        return false;
    wxFont font;
    font << prop->GetValue();
    if (font.IsOk())
    {
        rec.font.pointSize = font.GetPointSize();
        rec.font.family = static_cast<int32_t>(font.GetFamily());
        rec.font.faceName = font.GetFaceName();
        rec.font.style = static_cast<int32_t>(font.GetStyle());
        rec.font.weight = static_cast<int32_t>(font.GetNumericWeight());
        rec.font.underlined = font.GetUnderlined();
    }
    return true;
}
} // namespace

void vnTextItemPopulateProperties(wxPropertyGrid* grid, vnGroupEditorEntry& item, const vnItemPropertyContext& context)
{
    grid->Clear();
    const LayoutManager::group_item_info& rec = item.getRecord();
    wxString text = rec.name;
    // The five-character marker is cut off for display: "_TXT:Hello" is shown as "Hello". A name
    // without the marker is shown whole.
    if (text.StartsWith("_TXT:"))
        text = text.Mid(5);
    grid->Append(new wxStringProperty(TEXT, TEXT, text));
    grid->Append(new wxFontProperty(FONT, FONT, fontOf(rec.font)));
    auto* fore = new vnColorProperty(FORE, *wxWHITE);
    grid->Append(fore);
    fore->setColour(rec.colorFore.IsOk() ? rec.colorFore : *wxWHITE);
    auto* back = new vnColorProperty(BACK, *wxBLACK);
    grid->Append(back);
    back->setColour(rec.colorBack.IsOk() ? rec.colorBack : *wxBLACK);
    grid->Append(new wxBoolProperty(TRANS, TRANS, true))->SetValue(rec.transBack);
    intProperty(grid, SPAN, 1, rec.gridSpan, 0, 100);
    choiceProperty(grid, ALIGN, strings({"Left", "Center", "Right"}), ints({0, 2304, 512}), rec.align);
    popupProperty(grid, rec, context);
}

// Follows the same contract as the statistic version: an empty name applies everything, and true
// asks the caller to rebuild the grid after a font change.
bool vnTextItemApplyProperties(wxPropertyGrid* grid, const wxString& name, vnGroupEditorEntry& item,
                               const Array<wxString>& popupNames)
{
    LayoutManager::group_item_info& rec = item.record();
    bool fontApplied = false;
    if (wants(name, TEXT))
        if (wxPGProperty* prop = grid->GetProperty(TEXT))
            rec.name = prop->GetValueAsString();
    if (wants(name, FONT))
        fontApplied = applyFont(grid, rec);
    if (wants(name, FORE))
        keptColour(grid, FORE, rec.colorFore);
    if (wants(name, BACK))
        keptColour(grid, BACK, rec.colorBack);
    if (wants(name, ALIGN))
        rec.align = static_cast<int32_t>(intOf(grid, ALIGN, rec.align));
    if (wants(name, TRANS))
        if (wxPGProperty* prop = grid->GetProperty(TRANS))
            rec.transBack = prop->GetValue().GetBool();
    if (wants(name, SPAN))
        rec.gridSpan = static_cast<int32_t>(intOf(grid, SPAN, rec.gridSpan));
    // As with statistics, a missing field must not be read as choice 0, which would erase the
    // popup name; a present one is shifted by one to index popupNames.
    if (wants(name, POPUP) && grid->GetProperty(POPUP))
    {
        const long index = intOf(grid, POPUP, 0) - 1;
        rec.popup = index >= 0 && index < popupNames.getCount() ? popupNames[static_cast<int>(index)] : wxString();
    }
    return fontApplied;
}

// Picks the field set by item kind. Each branch clears the grid first, so nothing of a previously
// shown item remains; a horizontal line offers its foreground alone and notes offer nothing.
void vnItemPopulateProperties(wxPropertyGrid* grid, vnGroupEditorEntry& item, const vnItemPropertyContext& context)
{
    switch (item.getKind())
    {
    case vnGroupEditorEntry::KIND_STAT:
        vnStatItemPopulateProperties(grid, item, context);
        return;
    case vnGroupEditorEntry::KIND_TEXT:
        vnTextItemPopulateProperties(grid, item, context);
        return;
    case vnGroupEditorEntry::KIND_HORZ_LINE:
    {
        grid->Clear();
        auto* fore = new vnColorProperty(FORE, *wxWHITE);
        grid->Append(fore);
        fore->setColour(item.getRecord().colorFore.IsOk() ? item.getRecord().colorFore : *wxWHITE);
        return;
    }
    case vnGroupEditorEntry::KIND_NOTES:
        grid->Clear();
        return;
    }
}

// The counterpart of vnItemPopulateProperties(). True means the font was handled and the grid
// needs rebuilding, which can happen for statistics and texts only.
bool vnItemApplyProperties(wxPropertyGrid* grid, const wxString& name, vnGroupEditorEntry& item,
                           const Array<wxString>& popupNames)
{
    switch (item.getKind())
    {
    case vnGroupEditorEntry::KIND_STAT:
        return vnStatItemApplyProperties(grid, name, item, popupNames);
    case vnGroupEditorEntry::KIND_TEXT:
        return vnTextItemApplyProperties(grid, name, item, popupNames);
    case vnGroupEditorEntry::KIND_HORZ_LINE:
        if (wants(name, FORE))
            keptColour(grid, FORE, item.record().colorFore);
        return false;
    case vnGroupEditorEntry::KIND_NOTES:
        return false;
    }
    return false;
}

wxString vnTrimRangeNumber(const wxString& text)
{
    wxString out = text;
    // Zeros are cut only behind a decimal point, so "100" stays as it is while "100.0000" loses
    // its zeros and then the point, giving "100". "12.5000" becomes "12.5".
    if (out.Find('.') != wxNOT_FOUND)
    {
        while (out.EndsWith("0"))
            out.RemoveLast();
        if (out.EndsWith("."))
            out.RemoveLast();
    }
    return out;
}

// ---- the panel ----------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(vnGroupEditorItemProperties, wxPanel)
    EVT_PG_CHANGED(wxID_ANY, vnGroupEditorItemProperties::propChanged)
    EVT_BUTTON(vnGroupEditorItemProperties::ID_NEW, vnGroupEditorItemProperties::btnColorRangeNew)
    EVT_BUTTON(vnGroupEditorItemProperties::ID_SAVE, vnGroupEditorItemProperties::btnColorRangeSave)
    EVT_BUTTON(vnGroupEditorItemProperties::ID_REMOVE, vnGroupEditorItemProperties::btnColorRangeRemove)
    EVT_COMBOBOX(vnGroupEditorItemProperties::ID_PRESETS, vnGroupEditorItemProperties::cmbColor)
wxEND_EVENT_TABLE()

vnGroupEditorItemProperties::vnGroupEditorItemProperties(wxWindow* parent)
    : wxPanel(parent, wxID_ANY)
    , presetsPath(vnColorRangePresetsPath())
{
    buttonBar = new vnButtonBar(this, wxID_ANY, "BBAR-HUDED-StatItemProps", true, 2304, 2048);
    grid = new wxPropertyGrid(buttonBar, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxPG_SPLITTER_AUTO_CENTER | wxPG_TOOLTIPS);
    // An emptied field gives no value (a colour field emptied this way is "cleared").
    grid->SetExtraStyle(wxPG_EX_AUTO_UNSPECIFIED_VALUES);
    // The grid's changes reach the panel's event table.
    grid->Bind(wxEVT_PG_CHANGED, &vnGroupEditorItemProperties::propChanged, this);

    // The list and its preset controls share a panel so that they form one page of the button bar;
    // the grid is a page by itself.
    auto* colourPage = new wxPanel(buttonBar, wxID_ANY);
    colorList = new vnListItems(colourPage, wxID_ANY, 0, wxEmptyString);
    // The three columns fix the row layout used throughout: populateColors() writes minimum,
    // maximum and colour number in this order and extractColors() reads them back by index.
    Array<wxString> names;
    names.add("Min");
    names.add("Max");
    names.add("Color");
    Array<int> widths;
    widths.add(40);
    widths.add(40);
    widths.add(41);
    colorList->setColumns(names, widths);
    presetBox = new vnComboBox(colourPage, ID_PRESETS, wxCB_READONLY | wxCB_DROPDOWN);
    btnNew = new wxButton(colourPage, ID_NEW, "New", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    btnSave = new wxButton(colourPage, ID_SAVE, "Save", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    btnRemove = new wxButton(colourPage, ID_REMOVE, "Remove", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* presetRow = new wxBoxSizer(wxHORIZONTAL);
    presetRow->Add(presetBox, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    presetRow->Add(btnNew, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    presetRow->Add(btnSave, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    presetRow->Add(btnRemove, 0, wxALIGN_CENTER_VERTICAL);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    pageSizer->Add(colorList, 1, wxEXPAND | wxALL, 2);
    pageSizer->Add(presetRow, 0, wxEXPAND | wxALL, 2);
    colourPage->SetSizer(pageSizer);

    buttonBar->addPage("Item Properties", grid);
    // load() enables and disables this page by its title, so the text has to match there.
    buttonBar->addPage("Color Ranges", colourPage);

    // Changes and deletions go to the same handler, since either way the whole list is read again
    // and written to the items. The connections are kept in m_slots for the destructor to
    // disconnect.
    m_slots.addSlot(colorList->sigChanged.connect(new Slot_2_MemFunc<vnGroupEditorItemProperties, vnListItems*, int>(
        &colorList->sigChanged, this, &vnGroupEditorItemProperties::liColorChange)));
    m_slots.addSlot(colorList->sigDelete.connect(new Slot_2_MemFunc<vnGroupEditorItemProperties, vnListItems*, int>(
        &colorList->sigDelete, this, &vnGroupEditorItemProperties::liColorChange)));
    m_slots.addSlot(colorList->sigEdit.connect(
        new Slot_4_MemFunc<vnGroupEditorItemProperties, vnListItems*, int, Array<wxString>&, bool&>(
            &colorList->sigEdit, this, &vnGroupEditorItemProperties::liColorEdit)));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(buttonBar, 1, wxEXPAND);
    SetSizer(sizer);
    buttonBar->showButtons(true);
    // Starts in the state of an empty selection: panel disabled, grid and list empty, presets
    // loaded. It comes last because load() uses the controls created above.
    load(nullptr, {});
}

vnGroupEditorItemProperties::~vnGroupEditorItemProperties()
{
    // A pending property update finds the panel gone.
    m_alive.reset();
    m_slots.disconnectAll();
}

// Sets the popup details used while no editor is attached; contextOf() replaces them with the
// editor's own when there is one.
void vnGroupEditorItemProperties::setPopupContext(bool popupGroup, const Array<wxString>& popupNames)
{
    m_popupGroup = popupGroup;
    m_popupNames = popupNames;
}

// Gathers what the grid needs to know beyond the item itself: whether popups are offered, their
// names and the statistic's categories. Without a StatManager the categories stay at their
// default.
vnItemPropertyContext vnGroupEditorItemProperties::contextOf(const vnGroupEditorEntry& item) const
{
    vnItemPropertyContext context;
    context.popupGroup = m_popupGroup;
    context.popupNames = m_popupNames;
    wxString section = "Cash";
    if (vnGroupEditor* editor = m_editor.get())
    {
        // The group and its properties panel say whether and which popups are offered.
        section = editor->statSection;
        const int show = editor->group.showType;
        context.popupGroup = show == LayoutManager::SHOW_POPUP || show == LayoutManager::SHOW_TABLE_POPUP;
        if (vnGroupEditorConfig* config = editor->getConfig())
            context.popupNames = config->getPopups();
    }
    // The list is looked up by the editor's section plus " Player"; without an editor that is
    // "Cash Player".
    if (StatManager* stats = StatManager::inst())
        context.categories = stats->getStatCategoryList(section + " Player", item.getRecord().name);
    return context;
}

// Shows the last item of the selection; the others are not compared with it. An empty selection
// leaves the grid empty.
void vnGroupEditorItemProperties::populateGrid()
{
    grid->Clear();
    m_gridPopupNames = Array<wxString>();
    if (m_items.empty())
        return;
    vnGroupEditorEntry& last = *m_items.back();
    const vnItemPropertyContext context = contextOf(last);
    vnItemPopulateProperties(grid, last, context);
    // Remembers the exact list behind the popup indices in the grid. Applying later resolves an
    // index against this copy, so a popup list that has changed in the meantime cannot shift the
    // meaning of a choice.
    if (!context.popupGroup)
        m_gridPopupNames = context.popupNames;
}

// Switches the panel to another selection. The order matters: pending changes must be applied
// while m_items and the grid still belong to the old selection. With no items the panel is
// disabled.
void vnGroupEditorItemProperties::load(vnGroupEditor* editor, const std::vector<vnGroupEditorEntryRef>& items)
{
    // Changes of the previous selection still posted are applied to it first.
    if (!m_pending.empty())
        commitPending();
    m_editor = editor;
    m_items = items;
    Enable(!m_items.empty());
    grid->Clear();
    // m_items already holds the new selection here. The flag keeps a change signal raised by
    // clearing from being written to those items as an empty range list.
    m_populating = true;
    colorList->clear();
    m_populating = false;
    colorRangesEnabled = false;
    if (!m_items.empty())
    {
        populateGrid();
        colorRangesEnabled = true;
        // One item that is not a statistic, or whose sample cannot take colour ranges, turns the
        // page off for the whole selection, because applyColors() writes the same ranges to every
        // item.
        for (const vnGroupEditorEntryRef& item : m_items)
            if (item->getKind() != vnGroupEditorEntry::KIND_STAT || !item->sample.colorRangeCapable)
            {
                colorRangesEnabled = false;
                break;
            }
        if (colorRangesEnabled)
            populateColors(m_items.back()->getRecord().condFormat);
        buttonBar->enablePageByTitle("Color Ranges", colorRangesEnabled);
    }
    // Refilling the preset box leaves no preset chosen, so Save and Remove are switched off until
    // onPresetSelected() finds one.
    loadColorRanges();
    btnSave->Enable(false);
    btnRemove->Enable(false);
    applyEditing();
    Refresh();
}

// Reads the ranges from the list control as it stands, not from the item records.
Array<LayoutManager::cond_fmt> vnGroupEditorItemProperties::getColorRanges() const
{
    Array<LayoutManager::cond_fmt> out;
    extractColors(out);
    return out;
}

void vnGroupEditorItemProperties::applyEditing()
{
    for (wxPropertyGridIterator it = grid->GetIterator(); !it.AtEnd(); ++it)
        grid->EnableProperty(*it, true);
    colorList->enable(true);
    presetBox->Enable(true);
    btnNew->Enable(true);
}

// Does not apply the change at once: the name is queued and an executor is posted. The update
// rebuilds the grid after a font change, which would destroy properties while the grid is still
// handling this event.
void vnGroupEditorItemProperties::propChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* prop = event.GetProperty();
    if (!prop)
        return;
    const wxString name = prop->GetLabel();
    // Keeps the font's sub-fields open after a change.
    if (name == FONT && !prop->IsExpanded())
        grid->Expand(prop);
    m_pending.push_back(name);
    (new PropertyUpdaterExecutor(this, m_alive, name))->ready();
}

void vnGroupEditorItemProperties::PropertyUpdaterExecutor::execute()
{
    // This has to come before any use of m_panel, which is a plain pointer; the weak reference
    // expires when the panel's destructor resets m_alive.
    if (m_alive.expired())
        return;
    auto& pending = m_panel->m_pending;
    auto found = std::find(pending.begin(), pending.end(), m_name);
    // A missing name means commitPending() has already applied it, so the change is not applied
    // twice. Two changes of one property queue two entries, and each executor removes one.
    if (found == pending.end())
        return;
    pending.erase(found);
    m_panel->applyProperty(m_name);
}

// Applies the queued changes at once instead of waiting for their executors, which then find their
// names gone and do nothing.
void vnGroupEditorItemProperties::commitPending()
{
    // Must come before the queue is taken: committing the open editor can raise another change
    // event, and propChanged() adds its name to m_pending.
    grid->CommitChangesFromEditor();
    const std::vector<wxString> pending = std::move(m_pending);
    m_pending.clear();
    for (const wxString& name : pending)
        applyProperty(name);
}

// The path a property edit takes into the records. Listeners hear sigItemChanging while the
// records are still old, and sigItemChanged once they have been written and the editor, if there
// is one, has saved and repositioned its items.
void vnGroupEditorItemProperties::applyProperty(const wxString& name)
{
    sigItemChanging.emit(name);
    bool rebuild = false;
    // The items stay alive while held here, even when the editor removed them meanwhile.
    const std::vector<vnGroupEditorEntryRef> items = m_items;
    // The |= form still calls the function for each item; a short-circuiting || would skip the
    // items after the first font change.
    for (const vnGroupEditorEntryRef& item : items)
        rebuild |= vnItemApplyProperties(grid, name, *item, m_gridPopupNames);
    // Rebuilding waits until the loop is done, as it clears the grid the remaining items would
    // read from.
    if (rebuild)
        populateGrid();
    if (vnGroupEditor* editor = m_editor.get())
    {
        editor->saveItems();
        editor->repositionItems();
    }
    sigItemChanged.emit(name);
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->Refresh(true);
}

// ---- colour ranges ------------------------------------------------------------------------

void vnGroupEditorItemProperties::populateColors(const Array<LayoutManager::cond_fmt>& ranges)
{
    colorList->clear();
    // While this is set, liColorChange() still colours the cells but neither writes the items nor
    // emits signals.
    m_populating = true;
    for (int i = 0; i < ranges.getCount(); ++i)
    {
        Array<wxString> row;
        row.add(vnTrimRangeNumber(wxString::Format("%.4f", ranges[i].min)));
        row.add(vnTrimRangeNumber(wxString::Format("%.4f", ranges[i].max)));
        row.add(wxString::Format("%d", vnColorRangeSigned(ranges[i].color)));
        colorList->setItem(-1, row, true);
    }
    m_populating = false;
}

void vnGroupEditorItemProperties::liColorChange(vnListItems*, int)
{
    // A row just written shows its colour number: the cell takes that colour as its
    // background and shows no text, while the row's value keeps the number.
    vnReportCtrl* report = colorList->getReport();
    // Runs during filling as well, which is why it stands before the m_populating check. A row
    // with empty text has been converted already and is skipped. A number giving no valid colour
    // is shown as black.
    for (int row = 0; report && row < report->getRowCount(); ++row)
    {
        const wxString shown = report->getDataIndex(row, 2);
        if (shown.empty())
            continue;
        const wxColour colour = vnColorRangeFromSigned(report->getSortDataIndex(row, 2));
        report->setColRowBackground(2, report->getRowID(row), colour.IsOk() ? colour : *wxBLACK);
        report->setDataIndex(row, 2, wxString(), report->getSortDataIndex(row, 2));
    }
    // Filling the list is not an edit: without this return, each row added by populateColors()
    // would write a half-filled list to the items.
    if (m_populating)
        return;
    sigItemChanging.emit("ColorRange");
    applyColors();
    sigItemChanged.emit("ColorRange");
}

// On OK the edited values replace the row's and the edit is accepted. Any other answer leaves both
// references as they came in.
void vnGroupEditorItemProperties::liColorEdit(vnListItems*, int, Array<wxString>& values, bool& accepted)
{
    wdColorRange dialog(this, values);
    if (dialog.ShowModal() == wxID_OK)
    {
        values = dialog.getResult();
        accepted = true;
    }
}

void vnGroupEditorItemProperties::extractColors(Array<LayoutManager::cond_fmt>& out) const
{
    out = Array<LayoutManager::cond_fmt>();
    for (int row = 0; row < colorList->getItemCount(); ++row)
    {
        const Array<wxString> values = colorList->getItem(row);
        LayoutManager::cond_fmt range;
        // A row without exactly three values still adds a default range, so the result has one
        // entry per row.
        if (values.getCount() == 3)
        {
            range.min = wxGetAsDouble(values[0], 0);
            range.max = wxGetAsDouble(values[1], 0);
            range.color = vnColorRangeFromSigned(values[2]);
        }
        out.add(range);
    }
}

// Writes the list to the whole selection, replacing each item's previous ranges; an empty list
// therefore removes them. It does nothing while the selection does not allow colour ranges.
void vnGroupEditorItemProperties::applyColors()
{
    if (!colorRangesEnabled)
        return;
    Array<LayoutManager::cond_fmt> ranges;
    extractColors(ranges);
    // The copy is made once per item, instead of handing the same array to all of them.
    for (const vnGroupEditorEntryRef& item : m_items)
        item->record().condFormat = vnCopyColorRanges(ranges);
    if (vnGroupEditor* editor = m_editor.get())
        editor->saveItems();
}

// Replaces the presets in memory by those read from presetsPath, so changes that could not be
// stored are dropped here.
void vnGroupEditorItemProperties::loadColorRanges()
{
    presets = vnLoadColorRangePresets(presetsPath);
    fillPresetBox();
}

void vnGroupEditorItemProperties::fillPresetBox()
{
    presetBox->Clear();
    // The reset entry takes position 0, so presets[i] sits at position i + 1 of the box.
    // onPresetSelected() and removePreset() rely on this offset.
    presetBox->Append("<Reset>");
    for (int i = 0; i < presets.getCount(); ++i)
        presetBox->Append(presets[i].name);
}

bool vnGroupEditorItemProperties::saveColorRanges()
{
    return vnStoreColorRangePresets(this, presetsPath, presets);
}

// Loads a preset into the list and applies it to the selected items. The list is emptied first, so
// a name that matches no preset applies an empty list and removes the items' ranges.
void vnGroupEditorItemProperties::onPresetSelected(const wxString& name)
{
    sigItemChanging.emit("ColorRange");
    colorList->clear();
    // The first entry with this name is selected; without a match -1 clears the selection.
    int index = -1;
    for (unsigned i = 0; i < presetBox->GetCount(); ++i)
        if (presetBox->GetString(i) == name)
        {
            index = static_cast<int>(i);
            break;
        }
    presetBox->SetSelection(index);
    // Position 0 is the reset entry, and -1 is no entry; neither can be saved or removed.
    const bool preset = presetBox->GetSelection() > 0;
    btnRemove->Enable(preset);
    btnSave->Enable(preset);
    // Reset reads the presets again, and the list emptied above is then applied, which takes the
    // ranges off the selected items.
    if (name == "<Reset>")
    {
        loadColorRanges();
        applyColors();
        sigItemChanged.emit("ColorRange");
        return;
    }
    const int found = vnFindColorRangePreset(presets, name);
    if (found >= 0)
        populateColors(presets[found].ranges);
    applyColors();
    sigItemChanged.emit("ColorRange");
}

void vnGroupEditorItemProperties::cmbColor(wxCommandEvent&)
{
    onPresetSelected(presetBox->GetValue());
}

// Suggests the item's label as name when exactly one item is selected, and an empty text
// otherwise.
void vnGroupEditorItemProperties::btnColorRangeNew(wxCommandEvent&)
{
    const wxString suggested = m_items.size() == 1 ? m_items.front()->getLabel() : wxString();
    addPreset(vnGetTextFromUser("Enter name for color range:", "Color Range", suggested, this));
}

// Stores the list's current ranges under a name and selects the result. An empty name does
// nothing, and an existing one is overwritten only after a Yes.
void vnGroupEditorItemProperties::addPreset(const wxString& name)
{
    if (name.empty())
        return;
    if (vnFindColorRangePreset(presets, name) >= 0)
    {
        if (wxMessageBoxVN3("A preset with this name already exists.  Overwrite it?", "Overwrite Existing?",
                            wxYES_NO | wxICON_WARNING, this, false, 0, 0, "&OK", "&Cancel", "&Yes", "&No") != wxYES)
            return;
    }
    Array<LayoutManager::cond_fmt> ranges;
    // Has to happen before onPresetSelected() below, which empties the list.
    extractColors(ranges);
    // Copy the list before changing it, so a failed write leaves nothing half-changed.
    Array<color_range_preset> next;
    for (int i = 0; i < presets.getCount(); ++i)
        next.add(presets[i]);
    vnPutColorRangePreset(next, name, ranges);
    presets = next;
    // A failed write has been reported; the presets stay as they are in memory.
    if (saveColorRanges())
        loadColorRanges();
    else
        fillPresetBox();
    // Shows the preset just stored in the box and applies its ranges to the selected items.
    onPresetSelected(name);
}

void vnGroupEditorItemProperties::btnColorRangeSave(wxCommandEvent&)
{
    savePreset();
}

// Overwrites the chosen preset with the list's ranges. Unlike addPreset(), it asks nothing and
// changes the entry in place.
void vnGroupEditorItemProperties::savePreset()
{
    const int found = vnFindColorRangePreset(presets, presetBox->GetValue());
    if (found >= 0)
    {
        Array<LayoutManager::cond_fmt> ranges;
        extractColors(ranges);
        presets[found].ranges = ranges;
    }
    saveColorRanges();
}

void vnGroupEditorItemProperties::btnColorRangeRemove(wxCommandEvent&)
{
    removePreset(true);
}

// Deletes the preset shown in the box; confirm = false skips the question. An empty box text or a
// name that is not a preset, such as the reset entry, changes nothing.
void vnGroupEditorItemProperties::removePreset(bool confirm)
{
    const wxString name = presetBox->GetValue();
    if (name.empty())
        return;
    if (confirm
        && wxMessageBoxVN3(wxString::Format("Are you sure you want to delete the color range preset: '%s'?", name),
                           "Confirm", wxOK | wxCANCEL | wxICON_QUESTION, this, false, 0, 0, "&OK", "&Cancel", "&Yes",
                           "&No") != wxOK)
        return;
    // Works on a copy, so the members stay untouched when the name is not found.
    Array<color_range_preset> next;
    for (int i = 0; i < presets.getCount(); ++i)
        next.add(presets[i]);
    const int index = vnRemoveColorRangePreset(next, name);
    if (index < 0)
        return;
    presets = next;
    if (saveColorRanges())
        loadColorRanges();
    else
        fillPresetBox();
    // The box has the reset entry in front, so this index picks the entry one place earlier than
    // the preset of that index. With A, B and C, index 1 selects A after B is gone; index 0
    // selects the reset entry, which also takes the ranges off the selected items.
    onPresetSelected(presetBox->GetString(static_cast<unsigned>(index)));
}
