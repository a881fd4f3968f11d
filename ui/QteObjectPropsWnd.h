#pragma once

#include "ui/FormPlacement.h"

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
// properties (the world entity's keys). Typed edits go through the class's property buffers into the
// keys as they are typed, and grid edits as each cell changes; a change of the keys marks the map
// modified. Edits record no undo action.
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
    // The world entity, modally, with the class box fixed to "worldspawn".
    void ShowMapProperties(QTE_Entity* world);
    // The active document's classes of that kind, worldspawn left out, sorted by name.
    void FillClassList(int kind);
    // The entity is leaving its document: the window forgets it and hides without writing to it.
    void ForgetEntity(QTE_Entity* gone);
    // The document is going: the window forgets its entity when it is one of that document's.
    void DocumentDestroyed(QTE_Document* document);

    void BuildClassPage(QTE_ObjectClassDescriptor* objectClass);
    void LoadPropertyValues();
    void StorePropertyValues();
    void FillRawKeys();
    void FlagBoxClick(QCheckBox* box);
    static qteObjectKeyValue_s* FindKeyByHash(const char* name, MiniVector<qteObjectKeyValue_s>& keys);

    void FormShow();
    void FormClose();
    void cbClassTypeChange();
    void lbPropsListClick();
    void pcObjectPropsChange(int page);
    void tsClassParamsHide();
    void tsKeysShow();
    void tsKeysHide();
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
    // Writes the staged edits and the grid into the entity, as closing does.
    void WriteBack();
    // The entity's origin key, and the origin property's buffer, as the place the entity stands.
    void WriteOriginFromPlace();
    // The entity takes its keys (model, angles, light, origin); an origin the user did not change here
    // follows the entity's place.
    void ReadKeysKeepingPlace();
    // Text into the property's buffer, and so into its key.
    void Stage(QTE_ObjectPropertyDescriptor* property, const QString& text);
    void ShowEditor(QTE_ObjectPropertyDescriptor* property);
    void WriteAngles(TQTEAngleEdit* dial);
    // The light panel's colour and brightness into the key as "R G B I", read at once by the entity.
    void WriteLight();
    // The colour box and the swatch beside it show the colour.
    void ShowLightColour(const QColor& colour);
    // Text into a 256-byte field, cut at a whole UTF-8 sequence with a console line when too long.
    static void StoreText(char* field, const std::string& text);
    // The edit buffers of the entity's class properties into its keys (flags excepted): what is typed is
    // the entity's at once, whether the map is saved with the window open or not.
    void WriteStagedValues();
    // The class and keys as the map holds them now become what later changes are told against.
    void RememberKeys();
    // The map is marked modified when the class or keys differ from those remembered.
    void NoteKeyChanges();
    int m_iShownPage = 0;
    bool m_bForgetting = false;
    // The entity's class name, then each key as "name\nvalue", as last remembered.
    std::vector<std::string> m_ShownKeys;
    // The class the entity had when its keys were remembered: its brushes take a new class's colour, and
    // keep their own while the class stays.
    const QTE_ObjectClassDescriptor* m_pShownClass = nullptr;
    // The origin key as last written from the entity's place or remembered: a key still holding it is
    // none of the user's edits.
    std::string m_PlaceOrigin;
};

extern TQteObjectPropsWnd* qteObjectPropsWnd;
