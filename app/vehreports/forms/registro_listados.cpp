#include <functional>

#include "app/purchasing/ventanas_compras.h"
#include "app/shell/registro_modulos.h"
#include "app/vehicles/informes_vehiculos.h"
#include "app/vehicles/ventanas_vehiculos.h"
#include "app/vehreports/forms/form_listados_matri.h"
#include "app/vehreports/forms/registro_vehreports.h"
#include "app/vehreports/ventanas_gastos.h"
#include "common/vista_previa_preparada.h"

namespace vehreports {

namespace {

using app::shell::TEntornoModulos;

// What the program hands the modules while its windows exist: the expense
// window asks for it.
const TEntornoModulos*& EntornoListados() {
  static const TEntornoModulos* entorno = nullptr;
  return entorno;
}

TDialogoListados::TEnlaces EnlacesListadosMatri(const calc::CalcContext& ctx, QWidget* padre) {
  TDialogoListados::TEnlaces enlaces;
  enlaces.Mostrar = [](const platform::report::PreparedReport& informe, const QString& titulo) {
    common::MostrarVistaPreviaPreparada(informe, titulo);
  };
  enlaces.ImprimirDotacion = [ctx](const std::string& indice) {
    app::shell::Registro().AbrirVentana<vehicles::TInformeListaDotacionFirma>(
        vehicles::kInformeListaDotacion)(ctx, indice);
  };
  // None when the expense reports are not registered (the dialog says so).
  enlaces.Gastos = [](const TCriteriosInformes& c) {
    const auto* gastos = app::shell::Registro().BuscarVentana<TGastosVehiculosFirma>(kGastosVehiculos);
    const TEntornoModulos* entorno = EntornoListados();
    return gastos != nullptr && entorno != nullptr && (*gastos)(*entorno, c);
  };
  enlaces.Conduce = [ctx, padre](int vehiculo) {
    purchasing::AbrirGenerarConduce(ctx, purchasing::TTipoConduce::DotaV, vehiculo, padre);
  };
  return enlaces;
}

}  // namespace

void RegistrarListadosVehi(app::shell::TRegistroModulos& registro) {
  // "Imprimir" of the vehicles page: the dialog over the page's current
  // vehicle and order, modal until "Cancelar".
  registro.Ventana<vehicles::TAbrirInformeVehi>(
      vehicles::VentanaInformeVehi("AccionImprimir"),
      std::function<vehicles::TAbrirInformeVehi>(
          [](const calc::CalcContext& ctx, const vehicles::TPaginaVehiculosInforme& pagina, QWidget* padre) {
            TFormListadosMatri dialogo(ctx, pagina.vehiculo, pagina.orden, EnlacesListadosMatri(ctx, padre),
                                       padre);
            dialogo.ShowModal();
          }));
  registro.Inicio([](const TEntornoModulos& e) -> std::function<void()> {
    EntornoListados() = &e;
    return [] { EntornoListados() = nullptr; };
  });
}

}  // namespace vehreports
