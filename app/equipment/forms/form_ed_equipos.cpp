/*
 * Edits one machine, new or existing, through a TFichaEquipo that owns the record, its fuels and
 * its intervals. Data moves in two directions: Pintar shows the record in the controls, and
 * LeerControles reads the controls back into it. The flag pintando_ keeps the first from setting
 * off the second. Brand, model and carrier stay out of LeerControles, because their handlers write
 * the choice at once and repaint what depends on it. The window closes through Aceptar, which
 * saves, or through Descartar, which cancels the ficha.
 */
#include "app/equipment/forms/form_ed_equipos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/equipment/forms/form_ed_combus_usa_equi.h"
#include "app/equipment/forms/form_intervalos_equi.h"
#include "app/equipment/forms/rejilla_lista_equi.h"
#include "app/equipment/pagina_equipos.h"
#include "app/equipment/ventanas_equipos.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/combos_catalogo.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/grid/header_titles.h"

namespace equipos {

namespace {

// The position is the stored value: LeerControles saves the index as text, so "Averiado" is kept
// as "1". Reordering the names would change the meaning of saved machines, and a fourth name would
// also need the clamp in Pintar widened.
const char* const kEstadosEquipo[] = {"En Servicio", "Averiado", "Baja"};

// The companies and fuel types lists belong to the catalogues module: their
// buttons work once it has registered its picker.
bool HayCatalogoDesdeEditor() {
  return app::shell::Registro().BuscarVentana<warehouse::TCatalogoDesdeEditorFirma>(
             warehouse::kCatalogoDesdeEditor) != nullptr;
}

}  // namespace

// The carrier vehicle by its plate or by its unit code (each list sorted,
// vehicles in the workshop left out), each with its clear button: clearing
// the plate takes the carrier off, clearing the code only the unit code.
QWidget* TFormEdEquipos::CrearPortador() {
  std::vector<TVehiculoPortador> portadores = VehiculosPortadores(ctx_);
  // Each list starts with a blank row of code 0, and choosing it is the same as having no carrier.
  auto lista = [this](const char* nombre) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    c->setMaxVisibleItems(20);
    c->addItem(QString(), 0);
    return c;
  };
  vehiculo_ = lista("CbMatriVehi");
  // The same vector is sorted twice, first by plate and then by unit code. Both lists carry the
  // vehicle's Codigo as data, so a pick in either one leads to the same vehicle.
  std::sort(portadores.begin(), portadores.end(),
            [](const TVehiculoPortador& a, const TVehiculoPortador& b) { return a.Matricula < b.Matricula; });
  for (const TVehiculoPortador& v : portadores)
    if (!v.Matricula.isEmpty()) vehiculo_->addItem(v.Matricula, v.Codigo);
  cod_vehi_ = lista("CbCodVehi");
  std::sort(portadores.begin(), portadores.end(),
            [](const TVehiculoPortador& a, const TVehiculoPortador& b) { return a.CodUnidad < b.CodUnidad; });
  // A vehicle lacking one of the two texts is left out of that list only: with a unit code and no
  // plate it can be picked here but not by plate.
  for (const TVehiculoPortador& v : portadores)
    if (!v.CodUnidad.isEmpty()) cod_vehi_->addItem(v.CodUnidad, v.Codigo);
  auto quitar = [this](const char* nombre, const char* ayuda) {
    auto* b = new QToolButton;
    b->setObjectName(nombre);
    b->setText(QStringLiteral("X"));
    b->setToolTip(QString::fromUtf8(ayuda));
    b->setEnabled(false);
    return b;
  };
  quitar_matri_vehi_ = quitar("BtnEliminaMatriVehi", "Quitar el vehículo portador");
  quitar_cod_vehi_ = quitar("BtnEliminaCodVehi", "Quitar el código del vehículo portador");
  // activated is emitted for the user's picks and not when Pintar sets the current row.
  for (QComboBox* c : {vehiculo_, cod_vehi_})
    connect(c, qOverload<int>(&QComboBox::activated), this, [this, c] { ElegirPortador(c->currentData().toInt()); });
  connect(quitar_matri_vehi_, &QToolButton::clicked, this, [this] { ElegirPortador(0); });
  connect(quitar_cod_vehi_, &QToolButton::clicked, this, [this] {
    if (pintando_) return;
    ficha_->Editor().QuitarCodUnidadVehi();
    Pintar();
  });
  auto* portador = new QWidget;
  auto* fila = new QHBoxLayout(portador);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->addWidget(vehiculo_, 1);
  fila->addWidget(quitar_matri_vehi_);
  fila->addWidget(new QLabel(QStringLiteral("Código")));
  fila->addWidget(cod_vehi_, 1);
  fila->addWidget(quitar_cod_vehi_);
  return portador;
}

// The whole window is repainted because one choice moves both carrier lists and both clear
// buttons.
void TFormEdEquipos::ElegirPortador(int vehiculo) {
  if (pintando_) return;
  ficha_->Editor().ElegirVehiculo(vehiculo);
  Pintar();
}

QLayout* TFormEdEquipos::ConCatalogo(QComboBox* combo, const char* boton, const char* ayuda,
                                     TCatalogoEquipo catalogo) {
  QLayout* fila = kit::ListaConBoton(combo, boton, this, [this, catalogo] { AbrirCatalogo(catalogo); });
  // Relies on kit::ListaConBoton placing the button second in the row, after the list.
  auto* b = fila->itemAt(1)->widget();
  b->setToolTip(QString::fromUtf8(ayuda));
  // Checked once, while the window is being built: a picker registered later does not enable the
  // button of a window already open.
  if (catalogo == TCatalogoEquipo::Empresa) b->setEnabled(HayCatalogoDesdeEditor());
  return fila;
}

// The models are missing here because they depend on the brand, so PintarModelos fills them.
// Refilling loses the rows selected, so the caller must follow it with Pintar. The record is not
// touched meanwhile, as these lists write to it only on activated.
void TFormEdEquipos::LlenarListas() {
  kit::LlenarComboCatalogo(*empresa_, ctx_, "Empresas", "EMPRESA");
  kit::LlenarComboCatalogo(*tipo_, ctx_, "TiposEqui", "EQUIPO");
  kit::LlenarComboCatalogo(*CbMarca, ctx_, "MarcasEqui", "MARCA");
  kit::LlenarComboCatalogo(*loca_, ctx_, "LocaEqui", "LOCALIZACION");
  kit::LlenarComboCatalogo(*combustible_, ctx_, "Combustibles", "COMBUSTIBLE");
}

void TFormEdEquipos::AbrirCatalogo(TCatalogoEquipo catalogo) {
  const TDatosEquipo& d = ficha_->Editor().Datos();
  // Stays 0 when the picker closes without a choice, and the branch for a renamed row then runs.
  int elegido = 0;
  common::EjecutarProtegido([&] {
    switch (catalogo) {
      case TCatalogoEquipo::Empresa:
        elegido = warehouse::AbrirCatalogoDesdeEditor(ctx_, catalogos::TCatalogo::Empresas, this);
        break;
      case TCatalogoEquipo::Tipo:
        elegido = ElegirCatalogoEqui(ctx_, TCatalogoEqui::Tipos, d.Tipo.Codigo, this);
        break;
      case TCatalogoEquipo::Marca:
        elegido = ElegirCatalogoEqui(ctx_, TCatalogoEqui::Marcas, d.Marca.Codigo, this);
        break;
      case TCatalogoEquipo::Modelo:
        // The brand goes along so that a machine with no model yet still opens the list on its
        // brand's models.
        elegido = ElegirCatalogoEqui(ctx_, TCatalogoEqui::Modelos, d.Modelo.Codigo, this, d.Marca.Codigo);
        break;
      case TCatalogoEquipo::Localizacion:
        elegido = ElegirCatalogoEqui(ctx_, TCatalogoEqui::Localizaciones, d.Localizacion.Codigo, this);
        break;
    }
    return true;
  });
  if (elegido > 0) {
    // Brand and model go through the ficha, which also supplies the models offered by
    // PintarModelos; the other picks go straight to the editor.
    if (catalogo == TCatalogoEquipo::Marca) {
      ficha_->ElegirMarca(elegido);
    } else if (catalogo == TCatalogoEquipo::Modelo) {
      ficha_->ElegirModelo(elegido);
    } else {
      ficha_->Editor().Elegir(catalogo, elegido);
    }
  } else {
    // A renamed row: the pick's text is read again.
    const TEleccion* picks[] = {&d.Empresa, &d.Tipo, &d.Marca, &d.Modelo, &d.Localizacion};
    // The array is indexed by the enumeration, so its order must be that of TCatalogoEquipo:
    // position 2, for instance, reads the brand. A new catalogue needs its entry here as well.
    const TEleccion& pick = *picks[static_cast<int>(catalogo)];
    if (pick.Codigo > 0) ficha_->Editor().Elegir(catalogo, pick.Codigo);
  }
  // Done whether or not something was picked, since rows may have been added or renamed in the
  // catalogue. Pintar then puts each list back on the record's choice.
  LlenarListas();
  Pintar();
  if (catalogo == TCatalogoEquipo::Empresa) empresa_->setFocus();
  if (catalogo == TCatalogoEquipo::Tipo) tipo_->setFocus();
}

// The picker's result is not used: the window only reads the fuel types again. The grid is painted
// too, because it shows fuel names and because the state of Añadir depends on how many entries the
// list has.
void TFormEdEquipos::AbrirTiposCombustible() {
  common::EjecutarProtegido([&] {
    warehouse::AbrirCatalogoDesdeEditor(ctx_, catalogos::TCatalogo::TiposCombustible, this);
    return true;
  });
  kit::LlenarComboCatalogo(*combustible_, ctx_, "Combustibles", "COMBUSTIBLE");
  PintarCombustibles();
}

TFormEdEquipos::TFormEdEquipos(const calc::CalcContext& ctx, int equipo, QWidget* owner)
    : tFormBase(owner), ctx_(ctx) {
  setObjectName("FormEdEquipos");
  // Code 0 stands for a new machine; any other code opens the ficha on that machine.
  ficha_ = equipo == 0 ? std::make_unique<TFichaEquipo>(ctx) : std::make_unique<TFichaEquipo>(ctx, equipo);
  setWindowTitle(equipo == 0 ? "Añadir Equipo" : "Editar Equipo");
  auto* raiz = new QVBoxLayout(this);
  auto* paginas = new QTabWidget;
  paginas->setObjectName("PcEquipo");
  raiz->addWidget(paginas, 1);

  auto* datos = new QWidget;
  auto* forma = new QFormLayout(datos);
  EditMatricula = new QLineEdit;
  EditMatricula->setObjectName("EditMatricula");
  EditMatricula->setMaxLength(20);
  codigo_ = new QLineEdit;
  codigo_->setObjectName("EditCodEquipo");
  codigo_->setMaxLength(10);
  empresa_ = new QComboBox;
  empresa_->setObjectName("CbEmpresa");
  kit::LlenarComboCatalogo(*empresa_, ctx_, "Empresas", "EMPRESA");
  tipo_ = new QComboBox;
  tipo_->setObjectName("CbTipoEqui");
  kit::LlenarComboCatalogo(*tipo_, ctx_, "TiposEqui", "EQUIPO");
  CbMarca = new QComboBox;
  CbMarca->setObjectName("CbMarca");
  kit::LlenarComboCatalogo(*CbMarca, ctx_, "MarcasEqui", "MARCA");
  CbModelo = new QComboBox;
  CbModelo->setObjectName("CbModelo");
  loca_ = new QComboBox;
  loca_->setObjectName("CbLocalizacion");
  kit::LlenarComboCatalogo(*loca_, ctx_, "LocaEqui", "LOCALIZACION");
  fecha_ = new QLineEdit;
  fecha_->setObjectName("MeFechaAlta");
  common::PrepararEditFecha(fecha_, true);
  horas_ = new QLineEdit;
  horas_->setObjectName("EditHoras");
  common::PrepararEditNumero(horas_, true, false);
  estado_ = new QComboBox;
  estado_->setObjectName("RgEstado");
  for (const char* e : kEstadosEquipo) estado_->addItem(e);
  usa_combus_ = new QCheckBox("Usa Combustible");
  usa_combus_->setObjectName("RgUsaCombus");
  // This has to stay the first row of the form, because it is shown or hidden further down by its
  // index, 0.
  forma->addRow("Empresa", ConCatalogo(empresa_, "BtnAuxEmpresas", "Base de datos auxiliar de Empresas",
                                       TCatalogoEquipo::Empresa));
  forma->addRow("Equipo",
                ConCatalogo(tipo_, "BtnAuxEqui", "Base de datos auxiliar de Equipos", TCatalogoEquipo::Tipo));
  forma->addRow("Matrícula", EditMatricula);
  forma->addRow("Código", codigo_);
  forma->addRow("Marca",
                ConCatalogo(CbMarca, "BtnAuxMarca", "Base de datos auxiliar de Marcas", TCatalogoEquipo::Marca));
  forma->addRow("Modelo", ConCatalogo(CbModelo, "BtnAuxModelos", "Base de datos auxiliar de Modelos",
                                      TCatalogoEquipo::Modelo));
  forma->addRow("Fecha Alta", fecha_);
  forma->addRow("Localización", ConCatalogo(loca_, "BtnBdAuxLocaEqui", "Base de datos auxiliar de Localizaciones",
                                            TCatalogoEquipo::Localizacion));
  forma->addRow("Horas Trabajo", horas_);
  forma->addRow("Vehículo portador", CrearPortador());
  forma->addRow("Estado", estado_);
  forma->addRow(QString(), usa_combus_);
  // The company is asked for only where machines belong to companies.
  forma->setRowVisible(0, ctx_.Config().Empre_Equi_Activa);
  paginas->addTab(datos, "Datos Equipo");
  datos_tec_ = new QPlainTextEdit;
  datos_tec_->setObjectName("DbmDatosTec");
  paginas->addTab(datos_tec_, "Datos Técnicos");

  auto* combus = new QWidget;
  auto* capa_combus = new QVBoxLayout(combus);
  // PintarCombustibles fills these columns by number, from 0 for Orden to 4 for Matricula, so both
  // places must change together.
  GridCombus = RejillaListaEqui("GridCombus", {"Orden", "Combustible", "Propio", "Equipo", "Matricula"});
  // The five columns always in sight: the grid (and with it the editor)
  // as wide as they are, however they are widened to their contents.
  GridCombus->horizontalHeader()->setStretchLastSection(false);
  connect(GridCombus->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    // The width adds up the columns, the row header, both frame edges and a margin of 4. With
    // columns of 400, a row header of 20 and a frame of 1, the minimum is 400 + 20 + 2 + 4 = 426.
    GridCombus->setMinimumWidth(GridCombus->horizontalHeader()->length() +
                                GridCombus->verticalHeader()->sizeHint().width() + 2 * GridCombus->frameWidth() + 4);
  });
  capa_combus->addWidget(GridCombus, 1);
  auto* fila = new QHBoxLayout;
  combustible_ = new QComboBox;
  combustible_->setObjectName("CbCombustible");
  kit::LlenarComboCatalogo(*combustible_, ctx_, "Combustibles", "COMBUSTIBLE");
  propio_ = new QCheckBox("Propio");
  propio_->setObjectName("ChkPropio");
  GridCombus->setToolTip("Doble Click para editar el registro");
  auto* anadir = new QPushButton("Añadir");
  anadir->setObjectName("BtnAnadirCombus");
  anadir->setToolTip("Añadir un combustible al vehículo");
  auto* quitar = new QPushButton("Eliminar");
  quitar->setObjectName("BtnEliminarCombus");
  quitar->setToolTip("Eliminar un combustible al vehículo");
  auto* tipos = new QPushButton("...");
  tipos->setObjectName("BtnTipoCombus");
  tipos->setToolTip("Base de datos auxiliar de combustibles");
  tipos->setEnabled(HayCatalogoDesdeEditor());
  connect(tipos, &QPushButton::clicked, this, &TFormEdEquipos::AbrirTiposCombustible);
  fila->addWidget(combustible_, 1);
  fila->addWidget(tipos);
  fila->addWidget(propio_);
  fila->addWidget(anadir);
  fila->addWidget(quitar);
  capa_combus->addLayout(fila);
  paginas_ = paginas;
  // The index is kept so that the tab can be switched on and off later. Here it is 2, after the
  // two data pages; tabs added behind it do not shift it.
  pagina_combus_ = paginas->addTab(combus, "Combustible");
  connect(anadir, &QPushButton::clicked, this, &TFormEdEquipos::AnadirCombustible);
  connect(quitar, &QPushButton::clicked, this, &TFormEdEquipos::EliminarCombustible);
  connect(GridCombus, &QTableWidget::cellDoubleClicked, this, &TFormEdEquipos::EditarCombustible);

  // The machine's intervals list itself, its passes staged in the session.
  auto* hoja_intervalos = new QWidget;
  hoja_intervalos->setObjectName("TsIntervalos");
  paginas->addTab(hoja_intervalos, "Intervalos");
  // While a machine is being added the list is opened with 0 in place of a machine's code; the
  // intervals worked on come from the ficha's session, given in the next call.
  intervalos_ = new TFormIntervalosEqui(ctx_, ficha_->Editor().Anadiendo() ? 0 : ficha_->Editor().Equipo(), this);
  // The callback uses BtnAceptar, which is assigned further down, so it must not run before the
  // constructor has got that far.
  intervalos_->EditarEn(ficha_->Intervalos(), [this] { BtnAceptar->setEnabled(ficha_->AceptarHabilitado()); });
  intervalos_->IncrustarEn(hoja_intervalos);
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmNotas");
  paginas->addTab(notas_, "Notas");
  // Every tab's title in sight: the bar never scrolls "Notas" away.
  paginas->setMinimumWidth(paginas->tabBar()->sizeHint().width() + 4);

  const auto pie = app::lists::CrearBotonesDialogo(*this, *raiz, false, true, false);
  // Both buttons lead to this class's own handlers, so that Cancelar can ask before changes are
  // dropped.
  BtnAceptar = pie.aceptar;
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormEdEquipos::Aceptar);
  connect(pie.cancelar, &QPushButton::clicked, this, &TFormEdEquipos::Cancelar);

  // The registration is kept in capitals.
  connect(EditMatricula, &QLineEdit::textEdited, this, [this](const QString& texto) {
    // setText would leave the cursor at the end, so its place is put back. Typing "b" between the
    // A and the C of "1234AC" leaves the cursor at 6, and it is still at 6 after the text becomes
    // "1234ABC". setText raises textChanged but not textEdited, so this handler does not call
    // itself.
    const int cursor = EditMatricula->cursorPosition();
    EditMatricula->setText(texto.toUpper());
    EditMatricula->setCursorPosition(cursor);
  });
  // textChanged fires for text set by the program too, so Pintar sets off these handlers, and
  // LeerControles relies on pintando_ to ignore them.
  for (QLineEdit* e : {EditMatricula, codigo_, fecha_, horas_})
    connect(e, &QLineEdit::textChanged, this, [this] { LeerControles(); });
  for (QComboBox* c : {empresa_, tipo_, loca_, estado_})
    connect(c, qOverload<int>(&QComboBox::activated), this, [this] { LeerControles(); });
  // Choosing a brand can change the models on offer, so the choice goes to the ficha and
  // everything is painted again instead of being read by LeerControles.
  connect(CbMarca, qOverload<int>(&QComboBox::activated), this, [this] {
    if (pintando_) return;
    ficha_->ElegirMarca(CbMarca->currentData().toInt());
    Pintar();
  });
  connect(CbModelo, qOverload<int>(&QComboBox::activated), this, [this] {
    if (pintando_) return;
    ficha_->ElegirModelo(CbModelo->currentData().toInt());
    Pintar();
  });
  // The filter lets eventFilter see the Del key before the list does.
  for (QComboBox* c : {empresa_, tipo_, CbMarca, CbModelo, loca_}) c->installEventFilter(this);
  // Also runs when Pintar sets the box. LeerControles then returns at once, and the tab is set by
  // the same rule that Pintar applies.
  connect(usa_combus_, &QCheckBox::toggled, this, [this](bool usa) {
    LeerControles();
    paginas_->setTabEnabled(pagina_combus_, usa && ficha_->Combustibles() != nullptr);
  });
  for (QPlainTextEdit* m : {datos_tec_, notas_})
    connect(m, &QPlainTextEdit::textChanged, this, [this] { LeerControles(); });
  // The first painting comes last, as it touches controls from all the pages and the accept
  // button.
  Pintar();
}

// Rebuilt at each painting, because the models on offer follow the ficha's brand. The blank row of
// code 0 stands for no model.
void TFormEdEquipos::PintarModelos() {
  CbModelo->clear();
  CbModelo->addItem(QString(), 0);
  for (const TFichaEquipo::TModelo& m : ficha_->Modelos()) CbModelo->addItem(m.Modelo, m.Codigo);
  kit::ElegirEnCombo(*CbModelo, ficha_->Editor().Datos().Modelo.Codigo);
}

void TFormEdEquipos::Pintar() {
  // Several setters below emit signals that end in LeerControles. Without the flag, setting the
  // plate would at once read the other controls, still holding old values, back into the record
  // and overwrite what is about to be shown.
  pintando_ = true;
  const TDatosEquipo& d = ficha_->Editor().Datos();
  EditMatricula->setText(d.Matricula);
  codigo_->setText(d.CodEquipo);
  kit::ElegirEnCombo(*empresa_, d.Empresa.Codigo);
  kit::ElegirEnCombo(*tipo_, d.Tipo.Codigo);
  kit::ElegirEnCombo(*CbMarca, d.Marca.Codigo);
  PintarModelos();
  // A new machine's model (and its catalogue button) waits for a brand.
  const bool con_modelo = !ficha_->Editor().Anadiendo() || d.Marca.Codigo > 0;
  CbModelo->setEnabled(con_modelo);
  // The button is not kept as a member but found by the object name given to ConCatalogo in the
  // constructor. The two names must match, or the button would no longer follow the models list.
  if (auto* b = findChild<QToolButton*>("BtnAuxModelos")) b->setEnabled(con_modelo);
  kit::ElegirEnCombo(*loca_, d.Localizacion.Codigo);
  common::PonerFechaEnEdit(fecha_, d.FechaAlta);
  horas_->setText(common::FormatearNumero(d.Horas, 2));
  kit::ElegirEnCombo(*vehiculo_, d.Vehiculo);
  // The unit code can be empty while the carrier stays, as after its own clear button. The code
  // list then shows its blank row instead of following the vehicle.
  if (d.CodUnidadVehi.isEmpty())
    cod_vehi_->setCurrentIndex(0);
  else
    kit::ElegirEnCombo(*cod_vehi_, d.Vehiculo);
  quitar_matri_vehi_->setEnabled(!vehiculo_->currentText().isEmpty());
  quitar_cod_vehi_->setEnabled(!cod_vehi_->currentText().isEmpty());
  // A text that is not a number gives 0, and larger numbers stop at the last state: "1" shows
  // Averiado, while "7" would show Baja.
  estado_->setCurrentIndex(std::clamp(d.Estado.toInt(), 0, 2));
  usa_combus_->setChecked(d.UsaCombus);
  // The fuels are offered while the machine uses fuel.
  paginas_->setTabEnabled(pagina_combus_, d.UsaCombus && ficha_->Combustibles() != nullptr);
  // The text is replaced only when it differs: setPlainText moves the cursor to the start and
  // clears the undo history, which would disturb someone typing here.
  if (datos_tec_->toPlainText() != d.DatosTec) datos_tec_->setPlainText(d.DatosTec);
  if (notas_->toPlainText() != d.Notas) notas_->setPlainText(d.Notas);
  PintarCombustibles();
  BtnAceptar->setEnabled(ficha_->AceptarHabilitado());
  pintando_ = false;
}

void TFormEdEquipos::PintarCombustibles() {
  // With no fuels object there is no machine to ask about, and the grid and its buttons stay as
  // they are.
  if (ficha_->Combustibles() == nullptr) return;
  const std::vector<TCombustibleFila> filas = CombustiblesDeEquipo(ctx_, ficha_->Combustibles()->Equipo());
  GridCombus->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    auto* orden = new QTableWidgetItem(QString::number(filas[i].Orden));
    // The line's code is kept in the first column's UserRole, where EliminarCombustible looks for
    // it. The visible order number is not used to identify the line.
    orden->setData(Qt::UserRole, filas[i].Codigo);
    orden->setTextAlignment(Qt::AlignCenter);
    GridCombus->setItem(i, 0, orden);
    GridCombus->setItem(i, 1, new QTableWidgetItem(filas[i].Combustible));
    GridCombus->setItem(i, 2, new QTableWidgetItem(filas[i].Propio));
    GridCombus->setItem(i, 3, new QTableWidgetItem(filas[i].Equipo));
    GridCombus->setItem(i, 4, new QTableWidgetItem(filas[i].Matricula));
  }
  // Each column as wide as its contents (the grid widens with them).
  GridCombus->resizeColumnsToContents();
  // Standing on the first row gives Eliminar a line to work on right after painting.
  if (!filas.empty()) GridCombus->setCurrentCell(0, 0);
  // Both buttons are found by object name and used directly, so the names set in the constructor
  // must not change on their own.
  findChild<QPushButton*>("BtnEliminarCombus")->setEnabled(!filas.empty());
  findChild<QPushButton*>("BtnAnadirCombus")->setEnabled(combustible_->count() > 1);
}

void TFormEdEquipos::LeerControles() {
  // Ignores the signals that Pintar's own setters cause.
  if (pintando_) return;
  TEditorEquipo& e = ficha_->Editor();
  TDatosEquipo& d = e.Datos();
  // All the controls are read each time, whichever one changed. Brand, model and carrier are
  // absent because their handlers have already written them.
  d.Matricula = EditMatricula->text().trimmed();
  d.CodEquipo = codigo_->text().trimmed();
  e.Elegir(TCatalogoEquipo::Empresa, empresa_->currentData().toInt());
  e.Elegir(TCatalogoEquipo::Tipo, tipo_->currentData().toInt());
  e.Elegir(TCatalogoEquipo::Localizacion, loca_->currentData().toInt());
  d.FechaAlta = common::FechaDeEdit(fecha_);
  // A text that cannot be read as a number, such as an empty one, is stored as 0 hours.
  d.Horas = common::LeerTextoNumero(horas_->text(), true, false).value_or(0);
  // A list with nothing selected has index -1, which is stored as "0", the first state.
  d.Estado = QString::number(std::max(0, estado_->currentIndex()));
  d.UsaCombus = usa_combus_->isChecked();
  d.DatosTec = datos_tec_->toPlainText();
  d.Notas = notas_->toPlainText();
  // What was just read can change whether the machine may be accepted, so the button is judged
  // again after every read.
  BtnAceptar->setEnabled(ficha_->AceptarHabilitado());
}

void TFormEdEquipos::AnadirCombustible() {
  TCombustiblesEquipo* c = ficha_->Combustibles();
  const int combustible = combustible_->currentData().toInt();
  // Code 0 is what an empty list or a row without a code gives, and no line is added for it.
  if (c == nullptr || combustible <= 0) return;
  common::EjecutarProtegido([&] {
    c->Anadir(combustible, propio_->isChecked());
    return true;
  });
  // Everything is painted, not just the grid, so that the accept button also follows the change.
  Pintar();
}

void TFormEdEquipos::EliminarCombustible() {
  TCombustiblesEquipo* c = ficha_->Combustibles();
  if (c == nullptr) return;
  const int fila = GridCombus->currentRow();
  // The code comes from the current row's first cell; with no current row the line passed on is 0.
  const int linea = fila >= 0 && GridCombus->item(fila, 0) != nullptr ? GridCombus->item(fila, 0)->data(Qt::UserRole).toInt() : 0;
  // Repaints only when the call reports that a line was removed.
  if (c->EliminarPreguntando(linea)) Pintar();
}

void TFormEdEquipos::EditarCombustible() {
  TCombustiblesEquipo* c = ficha_->Combustibles();
  if (c == nullptr) return;
  // The rows are read again and matched to the grid by position. This works because
  // PintarCombustibles fills the grid from the same function, in the order it returns.
  const std::vector<TCombustibleFila> filas = CombustiblesDeEquipo(ctx_, c->Equipo());
  const int fila = GridCombus->currentRow();
  // Also covers a current row beyond the end of the list just read, for example when lines have
  // gone since the grid was painted.
  if (filas.empty() || fila < 0 || fila >= static_cast<int>(filas.size())) {
    common::MostrarMensaje("Error", "La base de datos está vacía.", common::TipoMensaje::Error);
    return;
  }
  TFormEdCombusUsaEqui editor(ctx_, *c, filas[static_cast<std::size_t>(fila)], this);
  if (editor.ShowModal() != QDialog::Accepted) return;
  Pintar();
}

void TFormEdEquipos::Aceptar() {
  // One last read, so that the record holds what the controls show at the moment of saving.
  LeerControles();
  // Noted before saving, so that the error message names the operation that was started.
  const bool anadiendo = ficha_->Editor().Anadiendo();
  try {
    // A false result leaves the window open with no message from here. An exception is reported
    // and leaves it open too, with the user's entries still in place.
    if (!ficha_->Aceptar()) return;
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(),
                                 anadiendo ? "Error al AÑADIR registro." : "Error al EDITAR registro.");
    return;
  }
  // Set on this path only, once the ficha has accepted, and before the dialog closes.
  guardado_ = true;
  accept();
}

void TFormEdEquipos::Cancelar() {
  if (ficha_->Cambiado() &&
      !common::MostrarPregunta("Atención", "¿Desea cancelar las modificaciones realizadas?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return;
  // Goes to Descartar and not to reject(), which would ask a second question about the same
  // changes.
  Descartar();
}

// Common end of Cancelar and reject(): drops the ficha's work and closes. The cancelling runs
// guarded, apart from the closing that follows it.
void TFormEdEquipos::Descartar() {
  common::EjecutarProtegido([&] {
    ficha_->Cancelar();
    return true;
  });
  // The base version is named on purpose: this class's reject() calls Descartar, so a plain call
  // would come straight back here.
  QDialog::reject();
}

// Esc (and the window's close box): with something changed, the question
// of leaving without saving.
void TFormEdEquipos::reject() {
  // With nothing changed the window closes without a question; answering no keeps it open and the
  // ficha untouched.
  if (ficha_->Cambiado() &&
      !common::MostrarPregunta("Cerrar diálogo", "¿Desea cerrar el diálogo sin guardar los cambios?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return;
  Descartar();
}

bool TFormEdEquipos::eventFilter(QObject* objeto, QEvent* evento) {
  // Only the Del key is of interest; all other events go on to the base class.
  if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Delete)
    return tFormBase::eventFilter(objeto, evento);
  const std::pair<QComboBox*, TCatalogoEquipo> listas[] = {{empresa_, TCatalogoEquipo::Empresa},
                                                           {tipo_, TCatalogoEquipo::Tipo},
                                                           {CbMarca, TCatalogoEquipo::Marca},
                                                           {CbModelo, TCatalogoEquipo::Modelo},
                                                           {loca_, TCatalogoEquipo::Localizacion}};
  for (const auto& [combo, catalogo] : listas) {
    if (objeto != combo) continue;
    // Clearing the brand goes through the ficha, as picking one does. The rest are set to code 0
    // in the editor, which means no choice.
    if (catalogo == TCatalogoEquipo::Marca) {
      ficha_->ElegirMarca(0);
    } else {
      ficha_->Editor().Elegir(catalogo, 0);
    }
    Pintar();
    // Returning true ends the event here, so the list itself does not receive the key.
    return true;
  }
  return tFormBase::eventFilter(objeto, evento);
}

}  // namespace equipos
