/*
 * Two windows over the cost simulations: an editor for one record and the list that opens it. The
 * editor window calculates nothing itself: typed values are copied into the TEditorSimulacion it
 * was given, and Pintar reads back the vehicle data, the costs and whether accepting is allowed.
 * The list window shares one dataset between its grid, its navigator, its TListaSimulacion and the
 * editors it opens, so they all work on the same table. Adding, editing and deleting one record go
 * through the same modal editor, told apart by the mode, and the list repaints after it closes.
 */
#include "app/vehreports/forms/form_simulacion.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/forms/barra.h"
#include "app/kit/forms/menu_botones.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/colores_foco.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"
#include "engine/sql/datasets/data_source.h"
#include "platform/binding/db_navigator.h"
#include "platform/grid/db_grid.h"
#include "platform/grid/header_titles.h"

namespace vehreports {

// ---- Editor

TFormEdSimulacion::TFormEdSimulacion(TEditorSimulacion& editor, QWidget* owner)
    : common::tFormBase(owner), ed_(editor) {
  setObjectName(QStringLiteral("FormEdSimulacion"));
  setWindowTitle(QStringLiteral("Editar Simulación"));
  auto* raiz = new QVBoxLayout(this);
  datos_ = new QWidget(this);
  datos_->setObjectName(QStringLiteral("PnlDatos"));
  auto* columnas = new QHBoxLayout(datos_);
  auto* izquierda = new QFormLayout;
  CbMatricula = new QComboBox(datos_);
  CbMatricula->setObjectName(QStringLiteral("CbMatricula"));
  CbMatricula->setEditable(true);
  // Without this policy, pressing Enter on a free text would add that text to the drop-down as if
  // it were a vehicle.
  CbMatricula->setInsertPolicy(QComboBox::NoInsert);
  izquierda->addRow(QStringLiteral("Matrícula"), CbMatricula);
  // Captions and object names run in parallel, and Pintar fills the labels by the same index, so
  // the order here must stay the one DatosVehiculo returns.
  const char* vehiculo[] = {"Capacidad", "Precio Compra", "Años Vida", "Kilómetros Año", "Horas Año", "Vida Util"};
  const char* nombres[] = {"LblCapacidad", "LblPrecio", "LblAnisVida", "LblKmAnio", "LblHorasAnio", "LblVidaUtil"};
  for (int i = 0; i < 6; ++i) {
    etiquetas_[i] = new QLabel(datos_);
    etiquetas_[i]->setObjectName(QString::fromLatin1(nombres[i]));
    etiquetas_[i]->setMinimumWidth(110);
    izquierda->addRow(QString::fromUtf8(vehiculo[i]), etiquetas_[i]);
  }
  columnas->addLayout(izquierda);
  auto* derecha = new QFormLayout;
  // Builds one numeric box and its row in the right column. The read-only boxes show results; only
  // the first three take input.
  const auto edit = [&](const char* nombre, const char* etiqueta, bool solo_lectura) {
    auto* e = new QLineEdit(datos_);
    e->setObjectName(QString::fromLatin1(nombre));
    common::PrepararEditNumero(e, true, false);
    e->setReadOnly(solo_lectura);
    derecha->addRow(QString::fromUtf8(etiqueta), e);
    return e;
  };
  EditCosteManoObra = edit("EditCosteManoObra", "Coste Mano de Obra", false);
  EditPrecioCombus = edit("EditPrecioCombus", "Precio Combustible", false);
  ConsumoKmHora = edit("ConsumoKmHora", "Consumo por Km/Hora", false);
  // The positions in costes_ must match the order of the values array in Pintar.
  costes_[0] = edit("EditCosteDepreciacion", "Coste Depreciación", true);
  costes_[1] = edit("EditCosteMantto", "Coste Mantto y Reparación", true);
  costes_[2] = edit("EditCosteConsumo", "Coste Consumo", true);
  costes_[3] = edit("EditCosteKmHora", "Coste Km/Hora", true);
  columnas->addLayout(derecha);
  raiz->addWidget(datos_);
  common::AsignarColoresFoco(*datos_);
  // The accept button is kept because Pintar and the text handlers below enable or disable it from
  // PuedeAceptar.
  BtnAceptar = app::lists::BotonesAceptarCancelar(*this, *raiz, [this] { Aceptar(); });

  // Picking the entry that is already shown changes no text, so editTextChanged alone would miss
  // it.
  connect(CbMatricula, &QComboBox::textActivated, this, [this](const QString& texto) {
    ed_.ElegirMatricula(texto);
    Pintar();
  });
  // This signal also fires for texts set by code, which is why FormShow blocks the combo's signals
  // while it fills it.
  connect(CbMatricula, &QComboBox::editTextChanged, this, [this](const QString& texto) {
    ed_.ElegirMatricula(texto);
    Pintar();
  });
  // textEdited fires for the user's typing but not for setText, so filling the boxes in FormShow
  // does not write back into the editor. A keystroke only refreshes the accept button; the shown
  // costs wait until the consumption box is left.
  for (QLineEdit* e : {EditCosteManoObra, EditPrecioCombus, ConsumoKmHora})
    connect(e, &QLineEdit::textEdited, this, [this] {
      TomarValores();
      BtnAceptar->setEnabled(ed_.PuedeAceptar());
    });
  ConsumoKmHora->installEventFilter(this);
}

bool TFormEdSimulacion::eventFilter(QObject* objeto, QEvent* evento) {
  // The recalculation runs before the box handles its own loss of focus. The event is not consumed
  // here: it goes on to the base, whose answer is returned.
  if (objeto == ConsumoKmHora && evento->type() == QEvent::FocusOut) ConsumoKmHoraExit();
  return common::tFormBase::eventFilter(objeto, evento);
}

// Loads the widgets from the editor. Mostrar goes first because the title, the vehicles, the
// values and the enabled state are all read from the editor after it.
void TFormEdSimulacion::FormShow() {
  ed_.Mostrar();
  setWindowTitle(ed_.Titulo());
  // Held until the method ends: clearing, adding items and setting the text would otherwise call
  // ElegirMatricula with passing texts and change the editor's vehicle.
  QSignalBlocker bloqueo(CbMatricula);
  CbMatricula->clear();
  for (const TVehiculoSimulacion& v : ed_.Vehiculos()) CbMatricula->addItem(v.matricula);
  // Adding the first item to an empty combo makes it current, so the selection is removed before
  // the editor's own text goes in.
  CbMatricula->setCurrentIndex(-1);
  CbMatricula->setEditText(ed_.TextoMatricula());
  // An empty value gives a blank box, which keeps "not entered" apart from zero.
  const auto texto = [](const std::optional<double>& valor) {
    return valor ? common::FormatearImporte(*valor) : QString();
  };
  EditCosteManoObra->setText(texto(ed_.ManoObra));
  EditPrecioCombus->setText(texto(ed_.PrecioCombus));
  ConsumoKmHora->setText(texto(ed_.Consumo));
  // Disabling the panel disables all the boxes inside it; the accept and cancel buttons stay
  // outside it.
  datos_->setEnabled(ed_.DatosHabilitados());
  Pintar();
  // A disabled box cannot take the focus, so it goes to the cancel button when the data cannot be
  // edited.
  if (ed_.DatosHabilitados())
    CbMatricula->setFocus();
  else if (auto* cancelar = findChild<QPushButton*>(QStringLiteral("BtnCancelar")))
    cancelar->setFocus();
}

// Copies the three input boxes into the editor. It has to run before any step of the editor that
// works with these values.
void TFormEdSimulacion::TomarValores() {
  ed_.ManoObra = common::NumeroDeEdit(EditCosteManoObra);
  ed_.PrecioCombus = common::NumeroDeEdit(EditPrecioCombus);
  ed_.Consumo = common::NumeroDeEdit(ConsumoKmHora);
}

// Takes all three boxes, not just the consumption, so that SalirConsumo works with what is on
// screen, and then shows the result.
void TFormEdSimulacion::ConsumoKmHoraExit() {
  TomarValores();
  ed_.SalirConsumo();
  Pintar();
}

// Refreshes what is derived from the editor and leaves the input boxes alone, so a number being
// typed is not reformatted. DatosVehiculo must return at least six texts, as they are read by
// position.
void TFormEdSimulacion::Pintar() {
  const std::vector<QString> datos = ed_.DatosVehiculo();
  for (int i = 0; i < 6; ++i) etiquetas_[i]->setText(datos[static_cast<std::size_t>(i)]);
  const TCostesSimulacion& c = ed_.Costes();
  const double valores[] = {c.depreciacion, c.mantenimiento, c.consumo, c.hor_km};
  for (int i = 0; i < 4; ++i) costes_[i]->setText(common::FormatearImporte(valores[i]));
  BtnAceptar->setEnabled(ed_.PuedeAceptar());
}

void TFormEdSimulacion::Aceptar() {
  // When deleting, the editor keeps the values it loaded and the boxes are not read back.
  if (ed_.Modo() != TModoSimulacion::Eliminar) TomarValores();
  // The window closes only if the editor accepts; otherwise it stays open with the data as typed.
  if (ed_.Aceptar()) accept();
}

// ---- List

TFormSimulacion::TFormSimulacion(const calc::CalcContext& ctx, engine::TEngineTable& simulaciones, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), tabla_(simulaciones), lista_(ctx_, simulaciones) {
  setObjectName(QStringLiteral("FormSimulacion"));
  setWindowTitle(QStringLiteral("Simulación Costes"));
  setMinimumSize(688, 433);
  auto* raiz = new QVBoxLayout(this);
  // The bar is created first because the next line takes it as item 0 of the main layout, and the
  // buttons are inserted into it by position.
  PnlNumReg = kit::CrearBarra<TFormSimulacion>(this, raiz, "PnlNumReg", {});
  auto* barra = qobject_cast<QBoxLayout*>(raiz->itemAt(0)->layout());
  // One data source for the navigator and the grid, so both follow the same current record.
  fuente_ = std::make_unique<engine::TDataSource>(&tabla_);
  auto* navegador = new platform::binding::TDBNavigator(this);
  navegador->setObjectName(QStringLiteral("DBNavigator"));
  navegador->SetDataSource(fuente_.get());
  // The object names given here are looked up later by Pintar and by the grid's menu, so renaming
  // a button means changing those lists too.
  const auto boton = [&](const char* nombre, const char* texto, const char* pista, auto accion) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(QString::fromUtf8(texto));
    b->setToolTip(QString::fromUtf8(pista));
    connect(b, &QToolButton::clicked, this, accion);
    return b;
  };
  QWidget* botones[] = {
      navegador,
      boton("BtnAnadir", "Añadir", "Añadir registro", [this] { AccionAnadir(); }),
      boton("BtnEditar", "Editar", "Editar registro", [this] { AccionEditar(); }),
      boton("BtnEliminar", "Eliminar", "Eliminar registro",
            [this] {
              kit::MenuDesplegable(this, {{QStringLiteral("Registro Seleccionado"), [this] { AccionEliminarUno(); }},
                                          {QStringLiteral("Todos los Registros"), [this] { AccionEliminarTodos(); }}});
            }),
      boton("BtnImprimir", "Imprimir", "Imprimir",
            [this] {
              kit::MenuDesplegable(this, {{QStringLiteral("Vehículo Seleccionado"), [this] { AccionVehiSele(); }},
                                          {QStringLiteral("Todos los Vehículos"), [this] { AccionTodosVehi(); }}});
            })};
  // The buttons go after the count panel, before the stretch.
  for (int i = 0; i < 5; ++i) barra->insertWidget(1 + i, botones[i]);

  GridSimulacion = new platform::grid::TDBGrid(this);
  GridSimulacion->setObjectName(QStringLiteral("GridSimulacion"));
  GridSimulacion->SetDataSource(fuente_.get());
  // Each pair is a field of the dataset and the title shown for it.
  GridSimulacion->SetColumns({{QStringLiteral("S_MATRICULA"), QStringLiteral("Matrícula")},
                              {QStringLiteral("COSTE_MANO_OBRA"), QStringLiteral("Coste Mano Obra")},
                              {QStringLiteral("PRECIO_COMBUS"), QStringLiteral("Precio Combustible")},
                              {QStringLiteral("CONSUMO_HOR_KM"), QStringLiteral("Consumo Km / Hora")},
                              {QStringLiteral("COSTE_DEPRECIACION"), QStringLiteral("Coste Reparación")},
                              {QStringLiteral("COSTE_MANTENIMIENTO"), QStringLiteral("Coste Mantenimiento")},
                              {QStringLiteral("COSTE_CONSUMO"), QStringLiteral("Coste Consumo")},
                              {QStringLiteral("COSTE_HOR_KM"), QStringLiteral("Coste Km / Hora")}});
  GridSimulacion->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Cells cannot be typed into; a double click opens the editor window instead.
  GridSimulacion->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The bold font is set before the columns are widened to their titles, because bold text takes
  // more room.
  QFont negrita = GridSimulacion->horizontalHeader()->font();
  negrita.setBold(true);
  GridSimulacion->horizontalHeader()->setFont(negrita);
  platform::grid::WidenToTitles(*GridSimulacion);
  raiz->addWidget(GridSimulacion, 1);
  // The menu is given the buttons by object name, so it is built after they exist.
  kit::MenuDeBotones(*GridSimulacion, *this, {"BtnAnadir", "BtnEditar", "BtnEliminar", "-", "BtnImprimir"});
  connect(GridSimulacion, &platform::grid::TDBGrid::DblClick, this, [this] { AccionEditar(); });
  connect(GridSimulacion, &platform::grid::TDBGrid::TitleClick, this, [this](int, const QString& campo) {
    common::EjecutarProtegido([&] {
      lista_.ClickTitulo(campo.toStdString());
      return true;
    });
  });
}

// Defined here, where TDataSource is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TFormSimulacion::~TFormSimulacion() = default;

// Mostrar prepares the list before its stored size and its row count are read.
void TFormSimulacion::FormShow() {
  lista_.Mostrar();
  const catalogos::TTamanoVentana tamano = lista_.Tamano();
  resize(tamano.ancho, tamano.alto);
  // Raised after the resize, so that the sizes the window passes through while it is built are not
  // stored as the user's choice.
  mostrada_ = true;
  Pintar();
}

void TFormSimulacion::resizeEvent(QResizeEvent* evento) {
  common::tFormBase::resizeEvent(evento);
  // The height goes first and the width second, the reverse of the order resize takes.
  if (mostrada_) lista_.GuardarTamano({evento->size().height(), evento->size().width()});
}

// Shows the record count and enables what needs a row. The grid's menu is updated last, once the
// buttons have their new state.
void TFormSimulacion::Pintar() {
  PnlNumReg->setText(lista_.TextoNumReg());
  const bool hay = lista_.Registros() > 0;
  // Editing and deleting wait for a row; a double click on an empty list
  // still answers with its message.
  for (const char* nombre : {"BtnEditar", "BtnEliminar"})
    if (auto* b = findChild<QToolButton*>(QString::fromLatin1(nombre))) b->setEnabled(hay);
  GridSimulacion->setEnabled(hay);
  kit::ActualizarMenuDeBotones(*GridSimulacion);
}

void TFormSimulacion::Editar(TModoSimulacion modo) {
  // A new record has no code yet, so 0 is passed; the other modes work on the current record. The
  // editor is declared before the window because the window keeps a reference to it.
  TEditorSimulacion editor(ctx_, tabla_, modo, modo == TModoSimulacion::Anadir ? 0 : lista_.Actual());
  TFormEdSimulacion ventana(editor, this);
  ventana.ShowModal();
  // Runs however the window was closed, since the number of records may have changed.
  Pintar();
}

void TFormSimulacion::AccionAnadir() { Editar(TModoSimulacion::Anadir); }

void TFormSimulacion::AccionEditar() {
  // The check returns false on an empty list, so no editor opens without a record behind it.
  if (lista_.ComprobarNoVacia(QStringLiteral("Error al editar Simulación."))) Editar(TModoSimulacion::Editar);
}

void TFormSimulacion::AccionEliminarUno() {
  // Deleting one record opens the same editor in delete mode, and the record is dealt with when
  // that window is accepted.
  if (lista_.ComprobarNoVacia(QStringLiteral("Error al eliminar Simulación."))) Editar(TModoSimulacion::Eliminar);
}

// Works on the list directly without an editor window, so it has to repaint by itself.
void TFormSimulacion::AccionEliminarTodos() {
  lista_.EliminarTodos();
  Pintar();
}

void TFormSimulacion::Imprimir(bool solo_vehiculo) {
  // An empty result means there is no report, and no preview opens.
  if (auto informe = lista_.Imprimir(solo_vehiculo))
    common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Coste Kilómetro / Hora"));
}

void TFormSimulacion::AccionVehiSele() { Imprimir(true); }
void TFormSimulacion::AccionTodosVehi() { Imprimir(false); }

}  // namespace vehreports
