/*
 * Builds the one-column list window shared by the vehicle and machine catalogues, and adapts the
 * common catalogue editor to each of them. The catalogue kind held by the list picks the object
 * name, column title, close caption and editor label. Buttons, double click and keys all end in
 * Anadir, Editar or Eliminar, which hand the work to the list together with a callback that shows
 * the editor. The list and its table belong to the caller and must outlive the window.
 */
#include "app/vehicles/forms/form_catalogo_vehi.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/ventanas_catalogos.h"
#include "app/lists/forms/ventana_lista.h"
#include "app/vehicles/forms/form_catalogo_vehi_lista.h"
#include "platform/grid/db_grid.h"

namespace vehicles::forms {

// The switch has no default, so a compiler that checks enum switches can report a new catalogue
// left without a label. The empty text after it serves only values outside the cases.
QString EtiquetaCatalogoVehi(TCatalogoVehi catalogo) {
  switch (catalogo) {
    case TCatalogoVehi::Marcas:
      return QStringLiteral("Marca");
    case TCatalogoVehi::Modelos:
      return QStringLiteral("Modelo");
    case TCatalogoVehi::LocaVehi:
      return QStringLiteral("Localización del Vehículo");
    case TCatalogoVehi::TipoVehi:
      return QStringLiteral("Tipo de Vehículo");
    case TCatalogoVehi::MarcasEqui:
      return QStringLiteral("Marca");
    case TCatalogoVehi::ModelosEqui:
      return QStringLiteral("Modelo");
    case TCatalogoVehi::TiposEqui:
      return QStringLiteral("Equipo");
    case TCatalogoVehi::LocaEqui:
      return QStringLiteral("Localización del Equipo");
    case TCatalogoVehi::TareasEqui:
      return QStringLiteral("Tarea");
  }
  return {};
}

// AbrirEdCatalogo receives a callback that adjusts the editor window through its widgets' object
// names. The edit is looked up inside PnlDatos, and each adjustment is skipped when the widget it
// needs is not found.
int MostrarEditorCatalogoVehi(catalogos::TEditorCatalogo& editor, TCatalogoVehi catalogo, QWidget* owner) {
  return catalogos::AbrirEdCatalogo(editor, owner, [&editor, catalogo](QWidget& ventana) {
    // The name's edit is named after its field.
    const std::string& campo = editor.Definicion().campo_nombre;
    auto* datos = ventana.findChild<QWidget*>(QStringLiteral("PnlDatos"));
    QLineEdit* edit = datos == nullptr ? nullptr : datos->findChild<QLineEdit*>(QString::fromStdString(campo));
    // The box holds no more than the field does (the editor refuses more).
    if (const int largo = LargoCampo(editor.Tabla(), campo); edit != nullptr && largo > 0) edit->setMaxLength(largo);
    if (datos != nullptr && edit != nullptr) {
      // The label has to be reached through the form layout, which pairs it with the edit. With
      // another kind of layout the text stays as it was.
      if (auto* formulario = qobject_cast<QFormLayout*>(datos->layout())) {
        if (auto* etiqueta = qobject_cast<QLabel*>(formulario->labelForField(edit))) {
          etiqueta->setText(EtiquetaCatalogoVehi(catalogo));
        }
      }
    }
  });
}

TFormCatalogoVehi::TFormCatalogoVehi(TListaCatalogoVehi& lista, QWidget* owner)
    : tFormBase(owner), lista_(lista), fuente_(&lista.Tabla()) {
  const TCatalogoVehi c = lista_.Catalogo();
  // Both arrays are indexed by the numeric value of TCatalogoVehi, so their entries must keep the
  // order of its enumerators. A catalogue added to the enum needs an entry in each, at the same
  // place.
  const QString nombres[] = {QStringLiteral("TFormMarcaVehi"),   QStringLiteral("TFormModelos"),
                             QStringLiteral("TFormLocaVehi"),    QStringLiteral("TFormTipoVehi"),
                             QStringLiteral("TFormMarcaEqui"),   QStringLiteral("TFormModelosEqui"),
                             QStringLiteral("TFormTipoEquipo"),  QStringLiteral("TFormLocaEqui"),
                             QStringLiteral("TFormTareasManttoEqui")};
  const QString titulos_columna[] = {QStringLiteral("Marca"),        QStringLiteral("Modelo"),
                                     QStringLiteral("Localización"), QStringLiteral("Tipos de Vehículos"),
                                     QStringLiteral("Marca"),        QStringLiteral("Modelo"),
                                     QStringLiteral("Equipos"),      QStringLiteral("Localización"),
                                     QStringLiteral("Tarea")};
  // Decides only the caption of the fourth button; under either caption it closes the window by
  // reject.
  const bool salir = c == TCatalogoVehi::Marcas || c == TCatalogoVehi::MarcasEqui || c == TCatalogoVehi::TiposEqui;
  const int i = static_cast<int>(c);
  setObjectName(nombres[i]);
  setWindowTitle(lista_.Definicion().titulo_lista);
  const auto v = app::lists::CrearVentanaLista(
      *this,
      {{QStringLiteral("Añadir"), QStringLiteral("AccionAnade")},
       {QStringLiteral("Editar"), QStringLiteral("AccionEdita")},
       {QStringLiteral("Eliminar"), QStringLiteral("AccionElimina")},
       {salir ? QStringLiteral("Salir") : QStringLiteral("Cerrar"),
        QStringLiteral("AccionCerrar")}},
      QStringLiteral("PnlNumReg"), QStringLiteral("Grid"), fuente_,
      {{QString::fromStdString(lista_.Definicion().campo_nombre), titulos_columna[i]}});
  // The buttons come back in the order of the caption list above, so changing that list means
  // changing these indexes and the one connected to reject.
  anadir_ = v.botones[0];
  editar_ = v.botones[1];
  eliminar_ = v.botones[2];
  num_reg_ = v.contador;
  grid_ = v.grid;
  connect(anadir_, &QPushButton::clicked, this, &TFormCatalogoVehi::Anadir);
  connect(editar_, &QPushButton::clicked, this, &TFormCatalogoVehi::Editar);
  connect(eliminar_, &QPushButton::clicked, this, &TFormCatalogoVehi::Eliminar);
  connect(v.botones[3], &QPushButton::clicked, this, &QDialog::reject);
  connect(grid_, &platform::grid::TDBGrid::DblClick, this, &TFormCatalogoVehi::Editar);
}

// The data source is a member and is destroyed before the base class deletes its child widgets.
// Detaching the grid first keeps it from holding a pointer to a source that is already gone.
TFormCatalogoVehi::~TFormCatalogoVehi() { grid_->SetDataSource(nullptr); }

// Button states are taken from the list each time this runs. Editar and Eliminar later read those
// states back from the buttons as their permission check.
void TFormCatalogoVehi::FormShow() {
  const catalogos::TAccionesLista a = lista_.Acciones();
  anadir_->setEnabled(a.anadir);
  editar_->setEnabled(a.editar);
  eliminar_->setEnabled(a.eliminar);
  num_reg_->setText(lista_.NumRegistros());
}

// Passes the list's own catalogue, so the label always matches the list, and makes this window the
// editor's owner.
void TFormCatalogoVehi::MostrarEditor(catalogos::TEditorCatalogo& editor) {
  MostrarEditorCatalogoVehi(editor, lista_.Catalogo(), this);
}

void TFormCatalogoVehi::Anadir() {
  lista_.Anadir([this](catalogos::TEditorCatalogo& e) { MostrarEditor(e); });
  num_reg_->setText(lista_.NumRegistros());
}

void TFormCatalogoVehi::Editar() {
  // A double click or a key reaches this method without going through the button, so the disabled
  // state has to be tested here as well.
  if (!editar_->isEnabled()) return;
  lista_.Editar([this](catalogos::TEditorCatalogo& e) { MostrarEditor(e); });
}

// Deletion also receives the editor callback, since the list may show the record through it. The
// counter is read again afterwards, as it is after adding.
void TFormCatalogoVehi::Eliminar() {
  if (!eliminar_->isEnabled()) return;
  lista_.Eliminar([this](catalogos::TEditorCatalogo& e) { MostrarEditor(e); });
  num_reg_->setText(lista_.NumRegistros());
}

// TeclaDeLista gets the add, delete and edit actions in that order. A false result means the key
// was not one of the list's, and the base form then handles it.
void TFormCatalogoVehi::keyPressEvent(QKeyEvent* evento) {
  if (!TeclaDeLista(*evento, [this] { Anadir(); }, [this] { Eliminar(); }, [this] { Editar(); })) {
    tFormBase::keyPressEvent(evento);
  }
}

}  // namespace vehicles::forms
