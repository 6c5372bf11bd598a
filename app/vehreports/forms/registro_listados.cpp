#include "app/calc/calc_datos.h"
#include "app/lists/entorno_programa.h"
#include "app/purchasing/ventanas_compras.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"
#include "app/vehicles/pagina_vehiculos.h"
#include "app/vehicles/ventanas_vehiculos.h"
#include "app/vehreports/forms/form_listados_matri.h"
#include "app/vehreports/forms/registro_vehreports.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"

namespace vehreports {

namespace {

using app::shell::TEntornoModulos;

// The expense run's window, registered by the expense reports.
using TGastosListadosFirma = bool(const TEntornoModulos&, const TCriteriosInformes&);
constexpr const char* kVentanaGastosListados = "GastosVehiculos";

TDialogoListados::TEnlaces EnlacesListadosMatri(const TEntornoModulos& e, const calc::CalcContext& ctx) {
  TDialogoListados::TEnlaces enlaces;
  enlaces.Mostrar = [](const platform::report::PreparedReport& informe, const QString& titulo) {
    common::MostrarVistaPreviaPreparada(informe, titulo);
  };
  enlaces.ImprimirDotacion = [ctx](const std::string& indice) {
    app::shell::Registro().AbrirVentana<vehicles::TInformeListaDotacionFirma>(vehicles::kInformeListaDotacion)(ctx,
                                                                                                           indice);
  };
  enlaces.Gastos = [e](const TCriteriosInformes& c) {
    const auto* gastos = app::shell::Registro().BuscarVentana<TGastosListadosFirma>(kVentanaGastosListados);
    return gastos != nullptr && (*gastos)(e, c);
  };
  enlaces.Conduce = [ctx, owner = e.Principal](int vehiculo) {
    purchasing::AbrirGenerarConduce(ctx, purchasing::TTipoConduce::DotaV, vehiculo, owner);
  };
  return enlaces;
}

}  // namespace

void RegistrarListadosVehi(app::shell::TRegistroModulos& registro) {
  // "Imprimir" of the vehicles page: the dialog over the page's current
  // vehicle and order.
  registro.Accion(vehicles::kAccionListadosMatri, [](const TEntornoModulos& e) {
    const calc::CalcContext ctx = app::lists::ContextoPrograma(e.Programa);
    engine::TEngineTable& matriculas = e.Programa.Bases.Tabla("TblMatriculas");
    const bool hay = matriculas.Active() && !matriculas.IsEmpty();
    const int vehiculo = hay ? calc::Entero(matriculas.FieldByName("CODIGO")) : 0;
    TFormListadosMatri dialogo(ctx, vehiculo, hay ? std::string(matriculas.IndexName()) : std::string(),
                               EnlacesListadosMatri(e, ctx), e.Principal);
    dialogo.ShowModal();
    return true;
  });
}

}  // namespace vehreports
