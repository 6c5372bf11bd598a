/*
 * Builds the criteria dialog for the routes list and turns what was chosen into the
 * TCriteriosListaRutas that GenerarListadoRutas works from. The criteria outlive the window in a
 * function-local static: TReglasListaRutas loads them when the dialog shows, and the destructor
 * writes them back. The constructor adds the criteria from one table of descriptors, and
 * CriteriosElegidos later reads each by the same name. Aceptar checks the vehicle choice,
 * generates the report and shows it without closing the dialog.
 */
#include "app/routes/forms/form_filtro_lista_rutas.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"

namespace routes {
namespace {

// The list's criteria for the program run (no settings file).
kit::TCriteriosHisto& CriteriosListaRutasRecordados() {
  // Created on the first call and kept until the program ends. It is returned by reference because
  // the destructor below assigns to it.
  static kit::TCriteriosHisto criterios;
  return criterios;
}

// Showing: the remembered criteria, no vehicle choice.
class TReglasListaRutas final : public kit::TCriteriosDialogoHisto {
 public:
  using kit::TCriteriosDialogoHisto::TCriteriosDialogoHisto;
  // Seleccion goes back to -1 on a copy, so each new dialog opens with neither vehicle option
  // taken and Aceptar does nothing until one is chosen.
  void Mostrar() override {
    kit::TCriteriosHisto c = CriteriosListaRutasRecordados();
    c.Seleccion = -1;
    Establecer(c);
  }
};

// One criterion row. `nombre` is the key under which the choice is stored and read back; the other
// texts go straight to AnadirCriterio.
struct TCriterioListaRutas {
  const char* nombre;
  const char* etiqueta;
  const char* objeto;
  const char* tabla;
  const char* campo;
  const char* boton;
};
// A row here only puts the control on the form. Its `nombre` must also be read in
// CriteriosElegidos, spelled the same, or the choice never reaches the report: "FormaPago" here is
// what fills forma_pago there.
constexpr TCriterioListaRutas kCriteriosListaRutas[] = {
    {"Empresa", "Empresa", "CbEmpresa", "Empresas", "EMPRESA", "BtnEliminaFiltroE"},
    {"Conductor", "Conductor", "CbConductor", "Conductores", "CONDUCTOR", "BtnEliminaFiltroC"},
    {"Servicio", "Servicio", "CbServicio", "ServicioRuta", "SERVICIO", "BtnEliminaFiltroSR"},
    {"Cliente", "Cliente", "CbCliente", "Clientes", "CLIENTE", "BtnEliminaFiltroClie"},
    {"Itinerario", "Itinerario", "CbItinerario", "Itinerarios", "ITINERARIO", "BtnEliminaFiltroIti"},
    {"Combustible", "Combustible", "CbCombustible", "Combustibles", "COMBUSTIBLE", "BtnEliminaFiltroCombus"},
    {"FormaPago", "Forma de Pago", "CbFormaPago", "FormaPagoCombus", "FORMA_PAGO", "BtnEliminaFiltroFP"},
    {"TipoGasto", "Tipo de Gasto", "CbTipoGasto", "TipoGastoRuta", "GASTO", "BtnEliminaFiltroTG"},
};

}  // namespace

// The two vehicle captions give the values of Seleccion by position: 0 is the selected vehicle, 1
// is all of them. CriteriosElegidos and Aceptar depend on that order.
TFormFiltroListaRutas::TFormFiltroListaRutas(const calc::CalcContext& ctx, int vehiculo, bool historico,
                                             QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormFiltroListaRutas"), std::make_unique<TReglasListaRutas>(ctx),
                               QStringLiteral("RgVehiSele"),
                               {QStringLiteral("Vehículo Seleccionado"), QStringLiteral("Todos los Vehículos")}, 2,
                               owner),
      vehiculo_(vehiculo),
      historico_(historico) {
  Controles().OcultarTaller();
  for (const TCriterioListaRutas& k : kCriteriosListaRutas) {
    Controles().AnadirCriterio(k.nombre, QString::fromUtf8(k.etiqueta), k.objeto, k.tabla, k.campo, k.boton);
  }
  // The order, under the vehicle choice; "Matrícula" at opening.
  RgOrdenar = kit::GrupoOpciones(*this, *raiz_, QStringLiteral("RgOrdenar"),
                                 {QStringLiteral("Matrícula"), QStringLiteral("Fecha"), QStringLiteral("Conductor"),
                                  QStringLiteral("Servicio")},
                                 4);
  // The box is taken out of the layout and put back just before the last item, which stays at the
  // bottom. With 4 items left after the removal it goes in at index 3. removeWidget does not
  // delete the box, so it can be inserted again.
  if (auto* caja = qobject_cast<QGroupBox*>(RgOrdenar->parent())) {
    caja->setTitle(QStringLiteral(" Ordenar por...  "));
    raiz_->removeWidget(caja);
    raiz_->insertWidget(raiz_->count() - 1, caja);
  }
  // Button ids follow the caption order from 0, so this is "Matrícula". CriteriosElegidos casts
  // the same ids to TOrdenListaRutas, so captions and enum must keep the same order.
  RgOrdenar->button(0)->setChecked(true);
  BtnAceptar->setText(QStringLiteral("&Imprimir"));
  BtnAceptar->setDefault(true);
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormFiltroListaRutas::Aceptar);
}

// Runs however the dialog was closed, so criteria are remembered even when nothing was printed.
// reglas_ belongs to the base class and is still alive at this point.
TFormFiltroListaRutas::~TFormFiltroListaRutas() {
  kit::TCriteriosHisto c = reglas_->Criterios();
  c.Seleccion = -1;
  CriteriosListaRutasRecordados() = c;
}

TCriteriosListaRutas TFormFiltroListaRutas::CriteriosElegidos() const {
  const kit::TCriteriosHisto& c = reglas_->Criterios();
  TCriteriosListaRutas criterios;
  // Code 0 stands for every vehicle. A Seleccion of -1 would also give 0 here, which is why
  // Aceptar turns it away before calling this.
  criterios.vehiculo = c.Seleccion == 0 ? vehiculo_ : 0;
  criterios.desde = c.Desde;
  criterios.hasta = c.Hasta;
  criterios.historico = historico_;
  // The session's vehicle filter is passed on for live sheets only; a history listing leaves
  // filtro_vehiculos at its default.
  if (!historico_) criterios.filtro_vehiculos = ctx_.estado->FiltroVehiculos;
  const int orden = RgOrdenar->checkedId();
  // checkedId is -1 when no button is checked. Anything outside 0 to 3 falls back to Matricula
  // instead of being cast to an undefined order.
  criterios.orden = orden >= 0 && orden <= 3 ? static_cast<TOrdenListaRutas>(orden) : TOrdenListaRutas::Matricula;
  criterios.empresa = c.Otro("Empresa");
  criterios.conductor = c.Otro("Conductor");
  criterios.servicio = c.Otro("Servicio");
  criterios.cliente = c.Otro("Cliente");
  criterios.itinerario = c.Otro("Itinerario");
  criterios.combustible = c.Otro("Combustible");
  criterios.forma_pago = c.Otro("FormaPago");
  criterios.tipo_gasto = c.Otro("TipoGasto");
  return criterios;
}

void TFormFiltroListaRutas::Aceptar() {
  const kit::TCriteriosHisto& c = reglas_->Criterios();
  if (c.Seleccion != 0 && c.Seleccion != 1) return;
  // The selected vehicle without a code would list every vehicle.
  if (c.Seleccion == 0 && vehiculo_ <= 0) return;
  // Taken once before generating, so the report works from a fixed copy of the choices.
  const TCriteriosListaRutas criterios = CriteriosElegidos();
  common::EjecutarProtegido([&] {
    // An empty result shows nothing. Otherwise MostrarInforme, when set, takes the place of the
    // preview window.
    if (const auto informe = GenerarListadoRutas(ctx_, criterios)) {
      if (MostrarInforme) {
        MostrarInforme(*informe);
      } else {
        common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Listado de Rutas"));
      }
    }
    return true;
  });
}

}  // namespace routes
