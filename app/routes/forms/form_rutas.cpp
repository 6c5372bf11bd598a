#include "app/routes/forms/form_rutas.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/fuel/salida_combus.h"
#include "app/kit/forms/ventana_progreso.h"
#include "app/routes/exportar_rutas.h"
#include "app/routes/listado_rutas.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/routes/forms/form_ed_ruta.h"
#include "app/routes/pagina_rutas.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"

namespace routes {
namespace {

void LlenarRejillaPagina(QTableWidget& grid, const std::vector<TFilaRuta>& filas, int seleccion) {
  const QSignalBlocker bloqueo(&grid);
  app::lists::VaciarRejillaLineas(grid);
  int fila = -1;
  for (const TFilaRuta& f : filas) {
    if (f.codigo == seleccion) fila = grid.rowCount();
    app::lists::AnadirFilaLinea(grid, f.codigo, f.textos);
  }
  if (grid.rowCount() > 0) grid.setCurrentCell(fila >= 0 ? fila : grid.rowCount() - 1, 0);
}

// The user's right for the mode (1 add, 2 edit, 3 delete); the message when
// it is missing.
bool DerechoRutas(const calc::CalcContext& ctx, int modo) {
  const auto& d = ctx.estado->Derechos;
  const bool tiene = modo == 1 ? d.fCrear : modo == 2 ? d.fModificar : d.fEliminar;
  if (!tiene) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx.estado->sUsuario), common::TipoMensaje::Atencion);
  }
  return tiene;
}

}  // namespace

TFormRutas::TFormRutas(const calc::CalcContext& ctx, std::function<int()> vehiculo, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), vehiculo_(std::move(vehiculo)) {
  setObjectName("TFormRutas");
  setWindowTitle("Rutas");
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  app::lists::AnadirBotonesAccion(*barra, *this,
                                  {{"Añadir", [this] { Anadir(); }},
                                   {"Editar", [this] { Editar(); }},
                                   {"Eliminar", [this] { Eliminar(); }},
                                   {"Imprimir", [this] { Imprimir(); }},
                                   {"Pasar Datos a Excel", [this] { ExportarExcel(); }}});
  imprimir_ = findChild<QPushButton*>("Imprimir");
  excel_ = findChild<QPushButton*>("Pasar Datos a Excel");
  anadir_ = findChild<QPushButton*>("Añadir");
  editar_ = findChild<QPushButton*>("Editar");
  eliminar_ = findChild<QPushButton*>("Eliminar");
  anadir_->setObjectName("BtnAnadir");
  editar_->setObjectName("BtnEditar");
  eliminar_->setObjectName("BtnEliminar");
  titulo_ = new QLabel(this);
  titulo_->setObjectName("LblVehiculo");
  barra->addWidget(titulo_);
  barra->addStretch(1);
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  barra->addWidget(num_reg_);
  raiz->addLayout(barra);
  auto* division = new QSplitter(Qt::Vertical, this);
  grid_ = new QTableWidget(division);
  grid_->setObjectName("GridRutas");
  app::lists::PrepararRejillaLineas(*grid_, TitulosHojas());
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { MostrarLineas(); });
  auto* pestanas = new QTabWidget(division);
  pestanas->setObjectName("PcLineasRuta");
  const auto pestana = [&](const char* titulo, const char* nombre, const QStringList& titulos) {
    auto* g = new QTableWidget(pestanas);
    g->setObjectName(nombre);
    app::lists::PrepararRejillaLineas(*g, titulos);
    pestanas->addTab(g, titulo);
    return g;
  };
  grid_iti_ = pestana("Itinerarios", "GridItinerariosRuta", TitulosItinerarios());
  grid_gastos_ = pestana("Gastos", "GridGastosRuta", TitulosGastos());
  grid_combus_ = pestana("Combustible", "GridCombusRuta", TitulosCombus());
  raiz->addWidget(division, 1);
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  total_ = new QLabel(this);
  total_->setObjectName("LblTotalRuta");
  pie->addWidget(total_);
  raiz->addLayout(pie);
}

void TFormRutas::FormShow() { Llenar(app::lists::CodigoLineaActual(*grid_)); }

void TFormRutas::Llenar(int seleccion) {
  vehiculo_actual_ = vehiculo_ ? vehiculo_() : 0;
  const auto v = vehiculo_actual_ > 0 ? fuel::LeerDatosVehiculo(ctx_, vehiculo_actual_) : std::nullopt;
  if (!v) vehiculo_actual_ = 0;
  titulo_->setText(v ? "Vehículo: " + v->matricula : QString());
  LlenarRejillaPagina(*grid_, FilasHojas(ctx_, vehiculo_actual_), seleccion);
  num_reg_->setText(QString::number(grid_->rowCount()));
  total_->setText(TotalRutasVehiculo(ctx_, vehiculo_actual_));
  anadir_->setEnabled(vehiculo_actual_ > 0);
  MostrarLineas();
}

void TFormRutas::MostrarLineas() {
  const int ruta = app::lists::CodigoLineaActual(*grid_);
  LlenarRejillaPagina(*grid_iti_, FilasItinerarios(ctx_, ruta), 0);
  LlenarRejillaPagina(*grid_gastos_, FilasGastos(ctx_, ruta), 0);
  LlenarRejillaPagina(*grid_combus_, FilasCombus(ctx_, ruta), 0);
  editar_->setEnabled(ruta > 0);
  eliminar_->setEnabled(ruta > 0);
  imprimir_->setEnabled(grid_->rowCount() > 0);
  excel_->setEnabled(grid_->rowCount() > 0);
}

void TFormRutas::Imprimir() {
  if (const auto informe = GenerarListadoRutas(ctx_, {vehiculo_actual_, {}, {}, false})) {
    common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Listado de Rutas"));
  }
}

void TFormRutas::ExportarExcel() {
  platform::spreadsheet::TDesktopDocumentOpener escritorio;
  kit::TVentanaProgreso progreso;
  TCriteriosExcelRutas c;
  c.vehiculo = vehiculo_actual_;
  ExportarRutasExcel(
      ctx_, c,
      [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Exportando Informe a Excel"),
                                            QCoreApplication::applicationDirPath(),
                                            QStringLiteral("Archivos Excel (*.xlsx)"));
      },
      &escritorio, nullptr, &progreso);
}

void TFormRutas::AbrirEditor(int modo) {
  if (!DerechoRutas(ctx_, modo)) return;
  const int ruta = modo == 1 ? 0 : app::lists::CodigoLineaActual(*grid_);
  if (modo != 1 && ruta <= 0) {
    common::MostrarMensaje("Error", "La base de datos de Rutas está vacía.", common::TipoMensaje::Error);
    return;
  }
  int seleccion = ruta;
  try {
    TFormEdRuta editor(ctx_, static_cast<TModoEdicion>(modo), vehiculo_actual_, ruta, this);
    if (editor.ShowModal() == QDialog::Accepted && modo != 3) seleccion = editor.Codigo();
  } catch (const std::exception&) {
    common::tExcepcion::Registrar(std::current_exception(),
                                  QString::fromUtf8(warehouse::TextoErrorAbrir(static_cast<TModoEdicion>(modo))));
  }
  Llenar(seleccion);
}

void TFormRutas::Anadir() { AbrirEditor(1); }
void TFormRutas::Editar() { AbrirEditor(2); }
void TFormRutas::Eliminar() { AbrirEditor(3); }

}  // namespace routes
