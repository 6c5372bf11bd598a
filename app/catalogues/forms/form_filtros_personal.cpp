/*
 * Runs three filter dialogs, each a thin front for a filter object it holds by reference. A
 * constructor builds the widgets and connects user signals to the filter's setters; FormShow then
 * calls the filter's Mostrar, fills the combo boxes and sets the controls to their opening state.
 * What the filter answers decides whether Accept is enabled in the two report dialogs. The
 * personnel report dialog either previews a listing or opens the work-hours dialog on a second
 * filter made from its own selection. Small helpers at the top build the rows, radio groups and
 * button feet the dialogs share.
 */
#include "app/catalogues/forms/form_filtros_personal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/forms/opciones.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/vista_previa_preparada.h"
#include "app/shell/estado_programa.h"
#include "common/controles_fecha.h"

namespace catalogos::forms {

namespace {

// Starts disabled because no criterion is set yet; the dialogs enable it once there is something
// to clear.
QPushButton* BotonQuitar(QWidget* padre, const QString& nombre) {
  auto* b = new QPushButton(QStringLiteral("X"), padre);
  b->setObjectName(nombre);
  b->setToolTip(QStringLiteral("Eliminar Filtro"));
  b->setEnabled(false);
  return b;
}

QComboBox* Combo(QWidget* padre, const QString& nombre) {
  auto* c = new QComboBox(padre);
  c->setObjectName(nombre);
  c->setMaxVisibleItems(20);
  return c;
}

// Each item shows the name and carries its code as item data, so handlers read the code back with
// itemData and FormShow can find an entry again with findData.
void Llenar(QComboBox* combo, const std::vector<std::pair<int, QString>>& nombres) {
  combo->clear();
  for (const auto& [codigo, nombre] : nombres) combo->addItem(nombre, codigo);
  // Adding the first item to an empty combo box makes it current, so the selection is dropped
  // here; otherwise the first name would look chosen while the filter holds no such criterion.
  combo->setCurrentIndex(-1);
}

// The criteria panel "PnlDatos" of a dialog, below `raiz`: one row per
// combo box, with its label and its clear button; the grid, for the rows
// that follow.
struct TFilaCombo {
  const char* etiqueta;  // UTF-8
  const char* combo;
  const char* quitar;
  // Addresses of the dialog's own pointer members. PanelCombos writes the new widgets through
  // them, so they are usable only after it returns.
  QComboBox** combo_creado;
  QPushButton** quitar_creado;
};
QGridLayout* PanelCombos(QWidget& ventana, QBoxLayout* raiz, std::initializer_list<TFilaCombo> filas) {
  auto* datos = new QWidget(&ventana);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  auto* rejilla = new QGridLayout(datos);
  int fila = 0;
  for (const TFilaCombo& f : filas) {
    *f.combo_creado = Combo(datos, QString::fromLatin1(f.combo));
    *f.quitar_creado = BotonQuitar(datos, QString::fromLatin1(f.quitar));
    rejilla->addWidget(new QLabel(QString::fromUtf8(f.etiqueta), datos), fila, 0);
    rejilla->addWidget(*f.combo_creado, fila, 1);
    // The row number advances only here, after the label, combo box and button of one entry have
    // all been placed on the same row.
    rejilla->addWidget(*f.quitar_creado, fila++, 2);
  }
  raiz->addWidget(datos);
  return rejilla;
}

// A radio group spanning the next row of a criteria panel.
QButtonGroup* FilaOpciones(QGridLayout* rejilla, const QString& titulo, const QString& nombre,
                           const QStringList& items) {
  QButtonGroup* grupo = CrearOpciones(rejilla->parentWidget(), titulo, nombre, items);
  // CrearOpciones makes the frame the parent of the group, which is why the parent can be cast to
  // a widget and laid out. rowCount() is the first free row: after two combo rows (0 and 1) the
  // frame lands on row 2, and a further group on row 3.
  rejilla->addWidget(static_cast<QWidget*>(grupo->parent()), rejilla->rowCount(), 0, 1, 3);
  return grupo;
}

QButtonGroup* FilaSituacion(QGridLayout* rejilla) {
  return FilaOpciones(rejilla, QStringLiteral(" Situación Laboral "), QStringLiteral("RgSituacion"),
                      {QStringLiteral("En Activo"), QStringLiteral("Baja Médica"), QStringLiteral("Baja Empresa")});
}

// The company and job position combo boxes filled from their catalogues.
void LlenarEmpresasCargos(const calc::CalcContext& ctx, QComboBox* empresas, QComboBox* cargos) {
  Llenar(empresas, NombresCatalogo(ctx, "Empresas", "EMPRESA"));
  Llenar(cargos, NombresCatalogo(ctx, "Cargos", "CARGO"));
}

// "&Limpiar" at the left of a dialog's foot, "&Aceptar" and "&Cancelar" at the right.
app::lists::TBotonesPie Botones(QDialog& ventana, QBoxLayout* raiz) {
  return app::lists::CrearBotonesDialogo(
      ventana, *raiz, {"BtnLimpiar", "&Limpiar", "Limpiar campos", app::lists::TLugarBoton::Izquierda});
}

}  // namespace

// ---- TFormFiltroConductores --------------------------------------------------

TFormFiltroConductores::TFormFiltroConductores(TFiltroConductores& filtro, QWidget* owner)
    : tFormBase(owner), filtro_(filtro) {
  setObjectName(QStringLiteral("TFormFiltroConductores"));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  auto* raiz = new QVBoxLayout(this);
  QGridLayout* rejilla =
      PanelCombos(*this, raiz,
                  {{"Empresa", "CbEmpresa", "BtnEliminaFiltroEmpre", &empresa_, &quitar_empresa_},
                   {"Cargo", "CbCargo", "BtnEliminaFiltroCargo", &cargo_, &quitar_cargo_}});
  situacion_ = FilaSituacion(rejilla);
  aceptar_ = app::lists::CrearBotonesDialogo(*this, *raiz, false).aceptar;
  // The filter on both combo boxes lets eventFilter see the Delete key before they handle it
  // themselves.
  empresa_->installEventFilter(this);
  cargo_->installEventFilter(this);

  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so FormShow
  // and the clear methods can move the selection without writing to the filter again.
  connect(empresa_, &QComboBox::activated, this, [this](int i) {
    if (i < 0) return;
    filtro_.ElegirEmpresa(empresa_->itemData(i).toInt());
    // The button follows the name the filter shows after the choice, not the click itself, so it
    // stays disabled if the filter ends up with no company to show.
    quitar_empresa_->setEnabled(!filtro_.EmpresaMostrada().isEmpty());
  });
  connect(cargo_, &QComboBox::activated, this, [this](int i) {
    if (i < 0) return;
    filtro_.ElegirCargo(cargo_->itemData(i).toInt());
    quitar_cargo_->setEnabled(!filtro_.CargoMostrado().isEmpty());
  });
  connect(quitar_empresa_, &QPushButton::clicked, this, &TFormFiltroConductores::QuitarEmpresa);
  connect(quitar_cargo_, &QPushButton::clicked, this, &TFormFiltroConductores::QuitarCargo);
  connect(situacion_, &QButtonGroup::idClicked, this, [this](int i) { filtro_.ElegirSituacion(i); });
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    // The filter takes the criteria before accept() closes the dialog, so they are already in
    // place when the caller regains control.
    filtro_.Aceptar();
    accept();
  });
}

// Restores the criteria the filter already holds. Mostrar comes first because the values read
// below come from the filter, and the combo boxes must be filled before findData can locate a code
// in them.
void TFormFiltroConductores::FormShow() {
  filtro_.Mostrar();
  LlenarEmpresasCargos(filtro_.Contexto(), empresa_, cargo_);
  // An empty shown name means no criterion, hence index -1. findData also returns -1 for a code
  // that is not in the list, which leaves the box without a selection.
  empresa_->setCurrentIndex(filtro_.EmpresaMostrada().isEmpty() ? -1 : empresa_->findData(filtro_.Criterios().Empresa));
  cargo_->setCurrentIndex(filtro_.CargoMostrado().isEmpty() ? -1 : cargo_->findData(filtro_.Criterios().Cargo));
  quitar_empresa_->setEnabled(!filtro_.EmpresaMostrada().isEmpty());
  quitar_cargo_->setEnabled(!filtro_.CargoMostrado().isEmpty());
  ElegirOpcion(situacion_, filtro_.IndiceSituacion());
}

// Delete on either combo box does the same as its clear button. Returning true consumes the key so
// the combo box does not get it; every other event goes on to the base class.
bool TFormFiltroConductores::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
    if (objeto == empresa_) {
      QuitarEmpresa();
      return true;
    }
    if (objeto == cargo_) {
      QuitarCargo();
      return true;
    }
  }
  return tFormBase::eventFilter(objeto, evento);
}

// Shared by the clear button and the Delete key, so it must also work when no company is chosen;
// in that case the selection simply stays at -1.
void TFormFiltroConductores::QuitarEmpresa() {
  empresa_->setCurrentIndex(-1);
  filtro_.QuitarEmpresa();
  quitar_empresa_->setEnabled(false);
}

void TFormFiltroConductores::QuitarCargo() {
  cargo_->setCurrentIndex(-1);
  filtro_.QuitarCargo();
  quitar_cargo_->setEnabled(false);
}

// ---- TFormFiltroListaCondu ---------------------------------------------------

TFormFiltroListaCondu::TFormFiltroListaCondu(TFiltroListaConductores& filtro, QWidget* owner)
    : tFormBase(owner), filtro_(filtro) {
  setObjectName(QStringLiteral("TFormFiltroListaCondu"));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  auto* raiz = new QVBoxLayout(this);
  QGridLayout* rejilla =
      PanelCombos(*this, raiz,
                  {{"Empresa:", "CbEmpresa", "BtnEliminaFiltroEmpre", &empresa_, &quitar_empresa_},
                   {"Personal:", "CbConductor", "BtnEliminaFiltroCondu", &conductor_, &quitar_conductor_},
                   {"Cargo", "CbCargo", "BtnEliminaFiltroCargo", &cargo_, &quitar_cargo_}});
  situacion_ = FilaSituacion(rejilla);
  tipo_ = FilaOpciones(rejilla, QStringLiteral(" Tipo de listado "), QStringLiteral("RgTipoListado"),
                       {QStringLiteral("Datos del personal"), QStringLiteral("Horas de trabajo")});
  const app::lists::TBotonesPie b = Botones(*this, raiz);
  aceptar_ = b.aceptar;
  limpiar_ = b.otro;
  limpiar_->setDefault(true);

  connect(empresa_, &QComboBox::activated, this, [this](int i) {
    if (i < 0) return;
    quitar_empresa_->setEnabled(true);
    // The filter must know the company before LlenarPersonas runs, because the list of people is
    // asked from the filter.
    filtro_.ElegirEmpresa(empresa_->itemData(i).toInt());
    LlenarPersonas();
  });
  connect(quitar_empresa_, &QPushButton::clicked, this, [this] {
    empresa_->setCurrentIndex(-1);
    filtro_.QuitarEmpresa();
    quitar_empresa_->setEnabled(false);
  });
  connect(situacion_, &QButtonGroup::idClicked, this, [this](int i) {
    if (!filtro_.PersonaMostrada().isEmpty()) return;
    filtro_.ElegirSituacion(i);
    LlenarPersonas();
  });
  connect(conductor_, &QComboBox::activated, this, [this](int i) {
    if (i < 0) return;
    // The person is handed over by displayed text, unlike the company and job position, which go
    // by code. LlenarPersonas relies on the same text to find the selection again.
    filtro_.ElegirPersona(conductor_->itemText(i));
    quitar_conductor_->setEnabled(!filtro_.PersonaMostrada().isEmpty());
  });
  connect(quitar_conductor_, &QPushButton::clicked, this, [this] {
    filtro_.QuitarPersona();
    conductor_->clear();
    quitar_conductor_->setEnabled(false);
  });
  connect(cargo_, &QComboBox::activated, this, [this](int i) {
    if (i < 0) return;
    quitar_cargo_->setEnabled(true);
    filtro_.ElegirCargo(cargo_->itemData(i).toInt());
  });
  connect(quitar_cargo_, &QPushButton::clicked, this, [this] {
    cargo_->setCurrentIndex(-1);
    filtro_.QuitarCargo();
    quitar_cargo_->setEnabled(false);
  });
  connect(tipo_, &QButtonGroup::idClicked, this, [this](int i) {
    filtro_.ElegirTipo(i);
    // The kind of listing can change whether the filter allows accepting, so the Accept button is
    // brought up to date after each click.
    Refrescar();
  });
  connect(limpiar_, &QPushButton::clicked, this, [this] {
    filtro_.Limpiar();
    empresa_->setCurrentIndex(-1);
    cargo_->setCurrentIndex(-1);
    conductor_->clear();
    // Index -1 matches no button, so the group ends with nothing chosen. No idClicked follows, so
    // the handlers above do not run while clearing.
    ElegirOpcion(situacion_, -1);
    ElegirOpcion(tipo_, -1);
    for (QPushButton* q : {quitar_empresa_, quitar_conductor_, quitar_cargo_}) q->setEnabled(false);
    Refrescar();
  });
  connect(aceptar_, &QPushButton::clicked, this, &TFormFiltroListaCondu::Aceptar);
}

// Opens with no company, job position, state or listing kind chosen; only the person is taken from
// the filter, through LlenarPersonas.
void TFormFiltroListaCondu::FormShow() {
  filtro_.Mostrar();
  LlenarEmpresasCargos(filtro_.Contexto(), empresa_, cargo_);
  LlenarPersonas();
  ElegirOpcion(situacion_, -1);
  ElegirOpcion(tipo_, -1);
  for (QPushButton* q : {quitar_empresa_, quitar_conductor_, quitar_cargo_}) q->setEnabled(false);
  Refrescar();
}

// Rebuilds the list and then looks for the filter's current person in it. If that name is no
// longer listed, findText gives -1 and the box shows no selection.
void TFormFiltroListaCondu::LlenarPersonas() {
  Llenar(conductor_, filtro_.Personas());
  conductor_->setCurrentIndex(conductor_->findText(filtro_.PersonaMostrada()));
}

void TFormFiltroListaCondu::Refrescar() { aceptar_->setEnabled(filtro_.AceptarHabilitado()); }

void TFormFiltroListaCondu::Aceptar() {
  // The method is public and can be called without the button, so the condition behind the
  // button's enabled state is checked again.
  if (!filtro_.AceptarHabilitado()) return;
  if (filtro_.Tipo() == TFiltroListaConductores::HorasTrabajo) {
    // The work-hours filter lives on the stack and the window keeps a reference to it, so it has
    // to be declared first: locals are destroyed in reverse order and the window goes before its
    // filter.
    TFiltroHorasTrabajo horas(filtro_.Contexto(), filtro_.Seleccion());
    TFormFiltroListaHorTraPer ventana(horas, this);
    ventana.ShowModal();
    return;
  }
  common::MostrarVistaPreviaPreparada(filtro_.InformeDatos(), QStringLiteral("Listado de Conductores"));
}

// ---- TFormFiltroListaHorTraPer -----------------------------------------------

TFormFiltroListaHorTraPer::TFormFiltroListaHorTraPer(TFiltroHorasTrabajo& filtro, QWidget* owner)
    : tFormBase(owner), filtro_(filtro) {
  setObjectName(QStringLiteral("TFormFiltroListaHorTraPer"));
  setWindowTitle(QStringLiteral("Criterio de listado"));
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  auto* rejilla = new QGridLayout(datos);
  // Builds one date row. The last two parameters are references to the member pointers, which the
  // lambda fills in; the signal connections further down depend on both calls having run.
  auto fecha = [&](int fila, const QString& etiqueta, const QString& nombre, const QString& boton,
                   const QString& quitar, QLineEdit*& edit, QPushButton*& quitar_boton) {
    edit = new QLineEdit(datos);
    edit->setObjectName(nombre);
    edit->setMaxLength(10);
    common::PrepararEditFecha(edit, true);
    auto* b = new common::tBotonFecha(datos);
    b->setObjectName(boton);
    b->setToolTip(common::TituloSeleccionarFecha());
    b->SetEditComp(edit);
    quitar_boton = BotonQuitar(datos, quitar);
    rejilla->addWidget(new QLabel(etiqueta, datos), fila, 0);
    rejilla->addWidget(edit, fila, 1);
    rejilla->addWidget(b, fila, 2);
    rejilla->addWidget(quitar_boton, fila, 3);
  };
  fecha(0, QStringLiteral("Desde"), QStringLiteral("MeDel"), QStringLiteral("BtnDel"),
        QStringLiteral("BtnEliminaFiltroDel"), desde_, quitar_desde_);
  fecha(1, QStringLiteral("Hasta"), QStringLiteral("MeAl"), QStringLiteral("BtnAl"),
        QStringLiteral("BtnEliminaFiltroAl"), hasta_, quitar_hasta_);
  personal_ = Combo(datos, QStringLiteral("CbPersonal"));
  quitar_personal_ = BotonQuitar(datos, QStringLiteral("BtnEliminaFiltroPersonal"));
  rejilla->addWidget(new QLabel(QStringLiteral("Personal"), datos), 2, 0);
  rejilla->addWidget(personal_, 2, 1, 1, 2);
  rejilla->addWidget(quitar_personal_, 2, 3);
  trabajos_ = new QListWidget(datos);
  trabajos_->setObjectName(QStringLiteral("CheckListTrabajo"));
  for (const QString& t : {QStringLiteral("Accidentes"), QStringLiteral("Averías"), QStringLiteral("Mantenimiento"),
                           QStringLiteral("Neumáticos")}) {
    auto* item = new QListWidgetItem(t, trabajos_);
    // Leaving out the selectable flag means a row can be ticked but not highlighted. These initial
    // changes reach no handler, because itemChanged is connected later in the constructor.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  rejilla->addWidget(trabajos_, 3, 0, 1, 4);
  tipo_ = CrearOpciones(datos, QString(), QStringLiteral("RgTipoLis"),
                        {QStringLiteral("Horas+Matric+Precio, etc."), QStringLiteral("Solo Horas de Trabajo")});
  rejilla->addWidget(static_cast<QWidget*>(tipo_->parent()), 4, 0, 1, 4);
  raiz->addWidget(datos);
  const app::lists::TBotonesPie b = Botones(*this, raiz);
  aceptar_ = b.aceptar;
  limpiar_ = b.otro;

  // Both limits share one handler body; the flag picks the setter, true for the start date and
  // false for the end date. The lambdas capture copies of the pointers, so they stay valid after
  // the loop.
  for (auto [edit, quitar, desde] : {std::tuple{desde_, quitar_desde_, true}, std::tuple{hasta_, quitar_hasta_, false}}) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, quitar, desde] {
      if (cargando_) return;
      // A complete date sets the limit; anything else clears it.
      const QDate d = common::FechaDeEdit(edit);
      if (desde) {
        filtro_.FijarDesde(d);
      } else {
        filtro_.FijarHasta(d);
      }
      quitar->setEnabled(d.isValid());
      Refrescar();
    });
    // Clearing the text is enough: it fires textChanged, whose handler removes the limit, disables
    // this button and refreshes Accept.
    connect(quitar, &QPushButton::clicked, this, [edit] { edit->clear(); });
  }
  connect(personal_, &QComboBox::activated, this, [this](int i) {
    if (i < 0) return;
    filtro_.ElegirPersona(personal_->itemData(i).toInt());
    quitar_personal_->setEnabled(true);
  });
  connect(quitar_personal_, &QPushButton::clicked, this, [this] {
    personal_->setCurrentIndex(-1);
    filtro_.QuitarPersona();
    quitar_personal_->setEnabled(false);
  });
  connect(trabajos_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (cargando_) return;
    // The row number identifies the work kind to the filter, so the order in which the items were
    // added matters: ticking "Mantenimiento" passes 2.
    filtro_.MarcarTrabajo(trabajos_->row(item), item->checkState() == Qt::Checked);
    Refrescar();
  });
  connect(tipo_, &QButtonGroup::idClicked, this, [this](int i) {
    filtro_.ElegirTipo(i);
    Refrescar();
  });
  connect(limpiar_, &QPushButton::clicked, this, [this] {
    Limpiar();
    trabajos_->setFocus();
  });
  connect(aceptar_, &QPushButton::clicked, this, &TFormFiltroListaHorTraPer::Aceptar);
}

// Empties the filter first and then the controls. cargando_ keeps the textChanged and itemChanged
// handlers from writing back to the filter for each control, so the clear buttons have to be
// disabled by hand and Accept is refreshed once at the end.
void TFormFiltroListaHorTraPer::Limpiar() {
  filtro_.Limpiar();
  cargando_ = true;
  for (int i = 0; i < trabajos_->count(); ++i) trabajos_->item(i)->setCheckState(Qt::Unchecked);
  desde_->clear();
  hasta_->clear();
  personal_->setCurrentIndex(-1);
  cargando_ = false;
  ElegirOpcion(tipo_, -1);
  for (QPushButton* q : {quitar_desde_, quitar_hasta_, quitar_personal_}) q->setEnabled(false);
  Refrescar();
}

// The list of people is loaded after Mostrar, and Limpiar comes last to drop any dates, ticks,
// person and layout left from an earlier showing.
void TFormFiltroListaHorTraPer::FormShow() {
  filtro_.Mostrar();
  Llenar(personal_, filtro_.Personas());
  Limpiar();
}

void TFormFiltroListaHorTraPer::Refrescar() { aceptar_->setEnabled(filtro_.AceptarHabilitado()); }

void TFormFiltroListaHorTraPer::Aceptar() {
  if (!filtro_.AceptarHabilitado()) return;
  // The filter's Aceptar supplies what is previewed. The dialog is not closed here, so the
  // criteria can be changed and another listing requested.
  common::MostrarVistaPreviaPreparada(filtro_.Aceptar(), QStringLiteral("Horas de trabajo Operarios"));
}

// The filter is declared before the window that refers to it, so it outlives the window.
void AbrirInformesPersonal(const calc::CalcContext& ctx, QWidget* owner) {
  TFiltroListaConductores filtro(ctx);
  TFormFiltroListaCondu ventana(filtro, owner);
  ventana.ShowModal();
}

}  // namespace catalogos::forms
