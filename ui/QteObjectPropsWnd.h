#pragma once

#include "ui/FormPlacement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QWidget;
class QTE_Document;
class QTE_Entity;
class QTE_ObjectClassDescriptor;
class QTE_ObjectPropertyDescriptor;
class QTE_SoundChannel;
class TQTEAngleEdit;
class TQTEColorEdit;
struct qteObjectKeyValue_s;

template <typename T> class MiniVector;

// Edits one entity of the active document: its class, its keys through an editor chosen by each
// key's FGD type, its spawn flags as boxes and all keys raw in a grid. The same window edits the map's
// properties (the world entity's keys). Each edit reaches the keys at once as one history step (the
// characters typed in one line, one dial's turns, merge into one step); the window writes nothing else
// into the entity, and shows it again as it is after any step of its map's history.
class TQteObjectPropsWnd : public QTE_CentredDialog
{
public:
    static constexpr int CLIENT_WIDTH = 514;
    static constexpr int CLIENT_HEIGHT = 354;
    static constexpr int FLAG_BOXES = 32;
    static constexpr int EXPAND_WIDTH = 200;

    explicit TQteObjectPropsWnd(QWidget* mainForm = nullptr);
    ~TQteObjectPropsWnd() override;

    void ShowForEntity(QTE_Entity* newEntity);
    // The same without showing; staged edits of the entity before are written to it first.
    void LoadEntity(QTE_Entity* newEntity);
    // A new brush entity without a class, modally, the solid classes listed for the user to choose one.
    void ChooseClassOfNewEntity(QTE_Entity* newEntity);
    // The world entity, modally, with the class box fixed to "worldspawn".
    void ShowMapProperties(QTE_Entity* world);
    // The active document's classes of that kind, worldspawn left out, sorted by name.
    void FillClassList(int kind);
    // The entity is leaving its document: the window forgets it and hides without writing to it.
    void ForgetEntity(QTE_Entity* gone);
    // The document is going: the window forgets its entity when it is one of that document's.
    void DocumentDestroyed(QTE_Document* document);
    // The document's history changed (a step done, undone or redone): the window shows its entity as the
    // map now holds it, found again by its id.
    void HistoryChanged(QTE_Document* document);

    void BuildClassPage(QTE_ObjectClassDescriptor* objectClass);
    void LoadPropertyValues();
    void FillRawKeys();
    void FlagBoxClick(QCheckBox* box);
    static qteObjectKeyValue_s* FindKeyByHash(const char* name, MiniVector<qteObjectKeyValue_s>& keys);

    void FormShow();
    void FormClose();
    void cbClassTypeChange();
    void lbPropsListClick();
    void pcObjectPropsChange(int page);
    void tsKeysShow();
    void tsFlagsShow();
    void edIntFloatTextChange();
    void cbChoiceValueChange();
    void edRGBColorChange();
    void edRGBTextChange();
    void edRGBIColorChange();
    void edIntensityChange();
    void edChoosedModelChange();
    void edSoundChange();
    void btChooseModelClick();
    void btBrowseClick();
    void btPlaySoundClick();
    void btStopSoundClick();
    void aePitchChange(TQTEAngleEdit* dial);
    void edAngleRollChange(QLineEdit* line);
    // A cell of the key grid changed: a name renames its key, a value sets it.
    void vlRawKeysItemChanged(QTableWidgetItem* item);
    // What an edit in the key grid said on the console (a refused value or name), said at the cell typed
    // into as well: its tooltip, shown at once; no lines clear it.
    void SayAtCell(QTableWidgetItem& item, const std::vector<std::string>& lines);
    void btAddRawKeyClick();
    void btRemoveRawKeyClick();
    void btExpandClick();
    void btGraphEditorClick();

    // The property selected in the list; null when none.
    QTE_ObjectPropertyDescriptor* SelectedProperty() const;

    QTE_Entity* entity = nullptr;
    bool editing = false;
    bool expanded = false;
    QCheckBox* flagBoxes[FLAG_BOXES];
    std::unique_ptr<QTE_SoundChannel> soundChannel;

    QTabWidget* pcObjectProps;
    QWidget* tsClassParams;
    QWidget* tsKeys;
    QWidget* tsFlags;
    QWidget* tsOther;
    QComboBox* cbClassType;
    QLabel* lbClassDescription;
    QListWidget* lbPropsList;
    QWidget* pnAngles;
    TQTEAngleEdit* aePitch;
    TQTEAngleEdit* aeYaw;
    TQTEAngleEdit* aeRoll;
    QLineEdit* edAnglePitch;
    QLineEdit* edAngleYaw;
    QLineEdit* edAngleRoll;
    // Says why the dials are not shown.
    QLabel* lbNoAngles;
    // The editor panels, one shown at a time; an empty page while none is.
    QStackedWidget* pnEditors;
    QWidget* pnNoEditor;
    QWidget* pnIntFloat;
    QLineEdit* edIntFloatText;
    QWidget* pnChoice;
    QComboBox* cbChoiceValue;
    QWidget* pnRGB;
    TQTEColorEdit* edRGBColor;
    QLineEdit* edRGBText;
    QWidget* pnRGBI;
    TQTEColorEdit* edRGBIColor;
    QWidget* pnViewRGBICol;
    QLineEdit* edIntensity;
    QWidget* pnSound;
    QLineEdit* edSound;
    QPushButton* btBrowse;
    QPushButton* btPlaySound;
    QPushButton* btStopSound;
    QWidget* pnModel;
    QLineEdit* edChoosedModel;
    QPushButton* btChooseModel;
    QTableWidget* vlRawKeys;
    QPushButton* btAddRawKey;
    QPushButton* btRemoveRawKey;
    QLabel* lbNoFlags;
    QPushButton* btGraphEditor;
    QPushButton* btExpand;
    QTreeWidget* tvEnts;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The edited entity as its document now holds it, found by id; null when it is gone.
    QTE_Entity* LiveEntity() const;
    // Binds the entity and shows its class and keys; nothing is written to it but its place as its
    // origin key, while the window is shown.
    void ShowEntity(QTE_Entity* newEntity);
    // Runs the edit on the live entity, reads its keys and records the change as one history step. Edits
    // of the same merge name in a row, with no other step between, stay one step.
    void EditKeys(const std::function<void(QTE_Entity&)>& edit, const std::string& merge = std::string());
    // The next edit starts a step of its own.
    void EndMerging() { m_MergeName.clear(); }
    // The key of the property takes the text, appended when missing.
    void SetPropertyKey(QTE_ObjectPropertyDescriptor* property, const std::string& text);
    // The entity's origin key, and the origin property's buffer, as the place the entity stands.
    void WriteOriginFromPlace();
    // Text into the property's buffer, and so into its key.
    void Stage(QTE_ObjectPropertyDescriptor* property, const QString& text);
    void ShowEditor(QTE_ObjectPropertyDescriptor* property);
    void WriteAngles(TQTEAngleEdit* dial);
    // The dials and their lines show the entity's "angles" (0 0 0 without the key).
    void ShowAngles();
    // The light panel's colour and brightness into the key as "R G B I", read at once by the entity.
    void WriteLight();
    // The colour box and the swatch beside it show the colour.
    void ShowLightColour(const QColor& colour);
    // Text into a 256-byte field, cut at a whole UTF-8 sequence with a console line when too long.
    static void StoreText(char* field, const std::string& text);
    // The class, keys and place as the map holds them now become what later changes are told against.
    void RememberKeys();
    int m_iShownPage = 0;
    bool m_bForgetting = false;
    // Set while an edit of the window's own runs: the history it changes shows nothing new.
    bool m_bEditing = false;
    // The entity's document and id, by which it is found again after undo and redo.
    QTE_Document* m_pDocument = nullptr;
    int32_t m_iEntityId = -1;
    // The entity's class name, each key as "name\nvalue" and its place, as last shown.
    std::vector<std::string> m_ShownKeys;
    // The edit the last step recorded, and the group id of that step, while later edits may join it.
    std::string m_MergeName;
    int32_t m_iMergeGroup = 0;
};

extern TQteObjectPropsWnd* qteObjectPropsWnd;
