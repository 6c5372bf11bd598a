/*
 * Builds the criteria dialogs of the tyre jobs and ties their Accept buttons to the work. The page
 * filter carries a workshop and two dates into the kit's criteria and back out, and leaves
 * applying them to its caller. The move, report and export dialogs read the criteria at the moment
 * of the click and pass them on with the vehicle given at construction, so the same dialog can run
 * again with other criteria. The two export constructors meet in one protected constructor, which
 * picks the live or the history vehicle filter.
 */
#include "app/tyres/forms/form_dialogos_ruedas.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/lists/forms/controles_ventana.h"
#include "app/purchasing/ventanas_compras.h"
#include "app/tyres/exportar_ruedas.h"
#include "app/tyres/historico_ruedas.h"
#include "app/tyres/informes_ruedas.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"

namespace ruedas {

namespace {

const QStringList kVehiculos = {QStringLiteral("Vehículo seleccionado"), QStringLiteral("Todos los Vehículos")};

// Runs a dialog's work; an engine error is shown and logged, the dialog
// stays open.
template <class F>
void Ejecutar(F&& trabajo, const QString& texto) {
  // The work runs inside a Qt slot, and Qt does not support exceptions that leave a slot, so
  // everything is caught here. std::current_exception() has a value only inside the handler.
  try {
    trabajo();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), texto);
  }
}

}  // namespace

TFormFiltroRuedas::TFormFiltroRuedas(const calc::CalcContext& ctx, const TFiltroRuedas& filtro, QWidget* owner)
    : common::tFormBase(owner), reglas_(ctx) {
  setObjectName(QStringLiteral("FormFiltroRuedas"));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  // Workshop and dates are the criteria a page filter has; the rest of c keeps its defaults, the
  // vehicle choice included, as this dialog offers none.
  kit::TCriteriosHisto c;
  c.Taller = filtro.Taller;
  c.Desde = filtro.Desde;
  c.Hasta = filtro.Hasta;
  reglas_.Establecer(c);
  auto* raiz = new QVBoxLayout(this);
  // The controls work on reglas_, so reglas_ has to be filled before they are shown. It is also
  // declared before controles_ in the class, which makes it outlive them.
  controles_ = std::make_unique<kit::TControlesCriteriosHisto>(*this, *raiz, ctx, reglas_);
  controles_->Mostrar();
  app::lists::BotonesAceptarCancelar(*this, *raiz, [this] { accept(); });
}

// Reads the criteria as they stand now. Callers use it after ShowModal() has returned Accepted; on
// a cancel they drop the dialog without asking.
TFiltroRuedas TFormFiltroRuedas::Filtro() const {
  const kit::TCriteriosHisto& c = reglas_.Criterios();
  TFiltroRuedas f;
  f.Taller = c.Taller;
  f.Desde = c.Desde;
  f.Hasta = c.Hasta;
  return f;
}

TFormPasaHistoRuedas::TFormPasaHistoRuedas(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormPasaHistoRuedas"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgVehiSele"),
                               kVehiculos, 2, owner),
      vehiculo_(vehiculoActual) {
  // The same pasos goes to the progress wrapper and to the move, which is how the steps of the one
  // reach the bar of the other. It is made anew on each click, so a run does not start with the
  // state of the one before.
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    TPasosHisto pasos;
    Ejecutar(
        [&] {
          const TResultadoHisto r = kit::ConProgreso(
              pasos.Avanzar, [&] { return PasarRuedasHistorico(ctx_, vehiculo_, reglas_->Criterios(), pasos); });
          // Reached when the move has returned, so a run that throws adds nothing: runs of 3 and 2
          // jobs followed by a failed one leave 5.
          movidos_ += r.Registros;
        },
        QStringLiteral("Error al pasar los datos al Histórico."));
    // Ejecutar has dealt with any error by now, so the flag is cleared after a failed run as well.
    ctx_.estado->DialogoAceptado = false;
  });
}

TFormFiltroListaRuedas::TFormFiltroListaRuedas(const calc::CalcContext& ctx, int vehiculoActual, int ruedaActual,
                                               QWidget* owner, TMostrar mostrar)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormFiltroListaRuedas"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgTipoListado"),
                               {QStringLiteral("Vehículo Seleccionado"), QStringLiteral("Todos los Vehículos"),
                                QStringLiteral("Conduce de Materiales")},
                               2, owner),
      vehiculo_(vehiculoActual),
      rueda_(ruedaActual),
      mostrar_(std::move(mostrar)) {
  // An empty std::function throws when called, so the default preview is put in here and the
  // Accept slot can call mostrar_ without a test.
  if (!mostrar_) {
    mostrar_ = [](const platform::report::PreparedReport& p) {
      common::MostrarVistaPreviaPreparada(p, QStringLiteral("Listado de Neumáticos"));
    };
  }
  connect(BtnAceptar, &QPushButton::clicked, this, [this] {
    const kit::TCriteriosHisto& r = reglas_->Criterios();
    // Choice 2 is the third radio button, the delivery note. It concerns the job rueda_ alone, so
    // workshop and dates are not used and the slot ends before any report is made.
    if (r.Seleccion == 2) {
      purchasing::AbrirGenerarConduce(ctx_, purchasing::TTipoConduce::RuedasV, rueda_, this);
      return;
    }
    TCriteriosInformeRuedas c;
    // Choice 0 gives true, the vehicle of the dialog; choice 1 gives false, all of them.
    c.SoloUno = r.Seleccion == 0;
    c.Taller = r.Taller;
    c.Desde = r.Desde;
    c.Hasta = r.Hasta;
    Ejecutar(
        [&] {
          // The result may be empty, and then no preview opens.
          if (const auto informe = GenerarInformeRuedas(ctx_, c, vehiculo_)) mostrar_(informe->Paginas);
        },
        QStringLiteral("Error al generar el informe."));
  });
}

TFormFiltroExcelRuedas::TFormFiltroExcelRuedas(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner,
                                               std::function<QString()> elegir)
    : TFormFiltroExcelRuedas(ctx, QStringLiteral("FormFiltroExcelRuedas"), vehiculoActual, false, {}, owner,
                             std::move(elegir)) {}

// The filter is copied into filtro_ when the dialog is built, so later changes to the program's
// vehicle filter do not reach an open dialog. rutaIni is read for the history export alone, which
// is why the live constructor can pass an empty one.
TFormFiltroExcelRuedas::TFormFiltroExcelRuedas(const calc::CalcContext& ctx, const QString& nombre,
                                               int vehiculo, bool historico, const QString& rutaIni,
                                               QWidget* owner, std::function<QString()> elegir)
    : kit::TFormExcelVehiculos(ctx, nombre, historico, {}, owner, std::move(elegir)),
      vehiculo_(vehiculo),
      filtro_(historico ? kit::LeerFiltroHistoVehiculos(rutaIni) : ctx.estado->FiltroVehiculos) {
  // The kit's dialog calls this with its criteria, the history choice and the place for the path
  // written. Whether the export is the live or the history one comes from historico_, fixed at
  // construction, not from con_historico.
  AlAceptar([this](const kit::TCriteriosHisto& r, bool con_historico, QString* ruta) {
    TCriteriosExcelRuedas c;
    c.VehiSele = r.Seleccion;
    c.ConHistorico = con_historico;
    c.Taller = r.Taller;
    c.Desde = r.Desde;
    c.Hasta = r.Hasta;
    ExportarRuedasExcel(ctx_, c, vehiculo_, historico_, filtro_, elegir_, nullptr, ruta);
  });
}

TFormFiltroExcelHistoRuedasVehi::TFormFiltroExcelHistoRuedasVehi(const calc::CalcContext& ctx, int codMatri,
                                                                 const QString& rutaIni, QWidget* owner,
                                                                 std::function<QString()> elegir)
    : TFormFiltroExcelRuedas(ctx, QStringLiteral("FormFiltroExcelHistoRuedasVehi"), codMatri, true, rutaIni, owner,
                             std::move(elegir)) {}

}  // namespace ruedas
