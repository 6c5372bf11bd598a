/*
 * Shows the maintenance intervals of one vehicle in a grid and edits them in a modal dialog. The
 * page, TFormIntervalosMantto, takes its rows, texts and enabled actions from pagina_ and estado_,
 * and opens TFormEdIntervalosMantto with a mode and a record code. The dialog keeps its values in
 * dialogo_: Leer copies the widgets into it and Pintar copies it back. Leer therefore has to run
 * before Aceptar or Continuar, or they would work on old values. After the dialog closes, the page
 * reloads and repaints.
 */
#include "app/maintenance/forms/form_intervalos_mantto.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/lists/forms/controles_ventana.h"
#include "app/maintenance/forms/barra_mantto.h"
#include "common/controles_fecha.h"

namespace mantto {

namespace {

// Sort fields by grid column, in the same order as the header labels and the cells Pintar fills: a
// click on section 2, "Meses", sorts by INTERVALOMESES. Reordering one list means reordering all
// three.
const char* const kColumnas[] = {"S_TAREA", "INTERVALOKM", "INTERVALOMESES", "INTERVALODIAS", "INTERVALOHORAS"};

// Zero and negative periods are shown blank. Leer does the reverse and reads a blank edit as 0, so
// an unset period survives painting and reading.
QString Periodo(int valor) { return valor > 0 ? common::FormatearNumero(valor, 0) : QString(); }

}  // namespace

TFormEdIntervalosMantto::TFormEdIntervalosMantto(const calc::CalcContext& ctx, int modo, int vehiculo, int fila,
                                                 QWidget* owner)
    : tFormBase(owner), ctx_(ctx), dialogo_(ctx, modo, vehiculo, fila) {
  dialogo_.Progreso = &progreso_;
  setObjectName("FormEdIntervalosMantto");
  setFixedSize(571, 393);
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  raiz->addLayout(datos);
  tarea_ = new QComboBox;
  tarea_->setObjectName("CbTarea");
  datos->addRow("Tarea", tarea_);
  connect(tarea_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    dialogo_.ElegirTarea(tarea_->itemData(i).toInt());
    Pintar();
  });
  auto* grupo = new QWidget;
  grupo->setObjectName("RgAplicar");
  auto* radios = new QVBoxLayout(grupo);
  alcance_ = new QButtonGroup(this);
  const char* const textos[] = {"Vehículo selccionado", "Vehículos de la misma Marca y Modelo",
                                "Vehículos del mismo Tipo", "Todos los Vehículos"};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(textos[i]);
    alcance_->addButton(r, i);
    radios->addWidget(r);
  }
  connect(alcance_, &QButtonGroup::idClicked, this, [this](int i) {
    dialogo_.Alcance = i;
    Pintar();
  });
  datos->addRow(" Aplicar a:  ", grupo);
  // Uses textEdited, which fires for typing but not for setText. With textChanged, Pintar's first
  // setText would call Leer and overwrite the periods not yet painted with the old contents of
  // their edits. The lambda uses aceptar_ and continuar_, which are created further down but exist
  // before the user can type.
  auto periodo = [&](const char* nombre, const char* unidad) {
    auto* e = new QLineEdit;
    e->setObjectName(nombre);
    common::PrepararEditNumero(e, false, false);
    datos->addRow(QString("Cada (%1)").arg(unidad), e);
    connect(e, &QLineEdit::textEdited, this, [this] {
      Leer();
      aceptar_->setEnabled(dialogo_.AceptarHabilitado());
      continuar_->setEnabled(dialogo_.ContinuarHabilitado());
    });
    return e;
  };
  km_ = periodo("EditKm", "Kilómetros");
  meses_ = periodo("EditMeses", "Meses");
  dias_ = periodo("EditDias", "Días");
  horas_ = periodo("EditHoras", "Horas");
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("MemoNotas");
  datos->addRow("Notas", notas_);
  // QPlainTextEdit has no signal for user edits alone, so this one also fires on setPlainText;
  // Pintar blocks it for that reason.
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    Leer();
    aceptar_->setEnabled(dialogo_.AceptarHabilitado());
  });
  const app::lists::TBotonesPie pie = app::lists::CrearBotonesDialogo(
      *this, *raiz,
      {"BtnContinuar", "C&ontinuar", "Aceptar los datos y abrir nuevo dialogo para continuar",
       app::lists::TLugarBoton::EntreAmbos});
  aceptar_ = pie.aceptar;
  continuar_ = pie.otro;
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    Leer();
    if (dialogo_.Aceptar()) accept();
  });
  // On success the dialog stays open and shows whatever dialogo_ now holds, ready for another
  // entry. On failure the user's input is left as typed.
  connect(continuar_, &QPushButton::clicked, this, [this] {
    Leer();
    if (dialogo_.Continuar()) Pintar();
  });
}

// dialogo_.Mostrar comes first because the title, the enabled state and Pintar all read what it
// prepares. The task list is rebuilt on each show, starting with a blank entry of code 0 for "no
// task".
void TFormEdIntervalosMantto::FormShow() {
  dialogo_.Mostrar();
  setWindowTitle(dialogo_.Titulo());
  tarea_->clear();
  tarea_->addItem(QString(), 0);
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbTareas from TareasMantto Order By Tarea"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    tarea_->addItem(calc::Texto(q.Campo("TAREA")), calc::Entero(q.Campo("CODIGO")));
  }
  // The scope radios are not in this list, so the user can still choose which vehicles are
  // affected when the data fields are disabled.
  for (QWidget* w : {static_cast<QWidget*>(tarea_), static_cast<QWidget*>(km_), static_cast<QWidget*>(meses_),
                     static_cast<QWidget*>(dias_), static_cast<QWidget*>(horas_), static_cast<QWidget*>(notas_)}) {
    w->setEnabled(dialogo_.DatosHabilitados());
  }
  Pintar();
}

void TFormEdIntervalosMantto::Leer() {
  const auto entero = [](const QLineEdit* e) { return static_cast<int>(common::NumeroDeEdit(e).value_or(0)); };
  // Periodos takes kilometres, hours, months, days, which is not the order on screen. With 10000
  // km and 12 months typed, the value is {10000, 0, 12, 0}.
  dialogo_.Periodos = {entero(km_), entero(horas_), entero(meses_), entero(dias_)};
  dialogo_.Notas = notas_->toPlainText();
}

void TFormEdIntervalosMantto::Pintar() {
  const QSignalBlocker b1(notas_);
  // findData gives -1 for a code that is not in the list; max turns that into 0, the blank entry.
  tarea_->setCurrentIndex(std::max(0, tarea_->findData(dialogo_.Tarea)));
  if (QAbstractButton* r = alcance_->button(dialogo_.Alcance)) r->setChecked(true);
  km_->setText(Periodo(dialogo_.Periodos.Km));
  meses_->setText(Periodo(dialogo_.Periodos.Meses));
  dias_->setText(Periodo(dialogo_.Periodos.Dias));
  horas_->setText(Periodo(dialogo_.Periodos.Horas));
  // setPlainText resets the cursor and the undo history, so the notes are rewritten only when they
  // differ.
  if (notas_->toPlainText() != dialogo_.Notas) notas_->setPlainText(dialogo_.Notas);
  aceptar_->setEnabled(dialogo_.AceptarHabilitado());
  continuar_->setEnabled(dialogo_.ContinuarHabilitado());
}

TFormIntervalosMantto::TFormIntervalosMantto(const calc::CalcContext& ctx, QString rutaIni,
                                             std::function<int()> vehiculo, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), vehiculo_(std::move(vehiculo)), pagina_(ctx, estado_, std::move(rutaIni)) {
  setObjectName("FormIntervalosMantto");
  setWindowTitle("Intervalos de mantenimiento");
  auto* raiz = new QVBoxLayout(this);
  num_reg_ = CrearBarra<TFormIntervalosMantto>(this, raiz, "PnlNumReg",
                                               {{"AccionAnadir", "Añadir", &TFormIntervalosMantto::Anadir},
                                                {"AccionEditar", "Editar", &TFormIntervalosMantto::Editar},
                                                {"AccionEliminar", "Eliminar", &TFormIntervalosMantto::Eliminar}});
  grid_ = new QTableWidget(0, 5, this);
  grid_->setObjectName("GridIntervalosMtto");
  grid_->setHorizontalHeaderLabels({"Tarea", "Kilómetros", "Meses", "Días", "Horas"});
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  raiz->addWidget(grid_, 1);
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    pagina_.ClicTitulo(kColumnas[c]);
    Pintar();
  });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  info_ = new QLabel;
  info_->setObjectName("PnlInfo");
  raiz->addWidget(info_);
}

// The vehicle is asked for once per show and kept, so the dialogs opened later work on the vehicle
// whose rows are listed. Without a callback it is 0.
void TFormIntervalosMantto::FormShow() {
  vehiculo_actual_ = vehiculo_ ? vehiculo_() : 0;
  pagina_.Mostrar(vehiculo_actual_);
  Pintar();
}

// Grid row i is element i of pagina_.Filas(); AbrirDialogo relies on this to find the record.
// setItem takes ownership of the new item and deletes the one it replaces.
void TFormIntervalosMantto::Pintar() {
  const auto& filas = pagina_.Filas();
  grid_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaIntervalo& f = filas[static_cast<std::size_t>(i)];
    const QString textos[] = {f.STarea, Periodo(f.Km), Periodo(f.Meses), Periodo(f.Dias), Periodo(f.Horas)};
    for (int c = 0; c < 5; ++c) grid_->setItem(i, c, new QTableWidgetItem(textos[c]));
  }
  num_reg_->setText(estado_.Texto("PnlNumReg"));
  info_->setText(estado_.Texto("PnlInfo"));
  // Buttons are matched to the page state's actions by object name; a tool button whose name has
  // no action there is left as it is.
  for (QToolButton* b : findChildren<QToolButton*>()) {
    if (estado_.TieneAccion(b->objectName())) b->setEnabled(estado_.AccionHabilitada(b->objectName()));
  }
}

// Passes the code of the current row. With no current row (currentRow() is -1) it falls back to
// the first record, and with an empty list to 0.
void TFormIntervalosMantto::AbrirDialogo(int modo) {
  const int fila = grid_->currentRow();
  const auto& filas = pagina_.Filas();
  const int codigo = fila >= 0 && fila < static_cast<int>(filas.size()) ? filas[static_cast<std::size_t>(fila)].Codigo
                     : filas.empty()                                    ? 0
                                                                        : filas.front().Codigo;
  TFormEdIntervalosMantto dialogo(ctx_, modo, vehiculo_actual_, codigo, this);
  dialogo.ShowModal();
  // Reloads however the dialog was closed, since Continuar may have accepted entries before the
  // user cancelled.
  pagina_.Refrescar();
  Pintar();
}

// The mode numbers passed to the dialog are 1 to add, 2 to edit and 3 to delete.
void TFormIntervalosMantto::Anadir() {
  if (pagina_.PuedeAnadir()) AbrirDialogo(1);
}

// The permission is checked here as well as on the button, because a double click on a cell calls
// this method directly.
void TFormIntervalosMantto::Editar() {
  if (pagina_.PuedeEditar()) AbrirDialogo(2);
}

void TFormIntervalosMantto::Eliminar() {
  if (pagina_.PuedeEliminar()) AbrirDialogo(3);
}

}  // namespace mantto
