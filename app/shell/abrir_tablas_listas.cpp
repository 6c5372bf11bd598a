// The tables the bulk openers open, in their order (components of
// TFormDatos and TFormDatos1, found by component name).
#include "app/shell/abrir_tablas_listas.h"

namespace app::shell {

// The vehicle-side list, used at start-up by ArrancarTrasConexion and again by ActualizacionDiaria
// once it has gone back to the user's account. Position matters: the tables open in the order
// written here, so a name put in the middle is opened before those that follow it. The names are
// plain strings looked up at run time, so the compiler does not notice a misspelt one.
const std::vector<std::string_view>& TablasVehiculos() {
  // Built on the first call and kept until the program ends. The views point at string literals,
  // which live as long as the program, so nothing here owns or copies text; a view of a temporary
  // string would dangle.
  static const std::vector<std::string_view> tablas = {
      "TblMatriculas", "TblMarcas", "TblModelos", "TblTipoVehi", "TblEmpresas", "TblConductores", "TblDotacion",
      "TblHerramientas", "TblHistoDotacion", "TblConductorVehi", "TblCombusVehi", "TblGruposRepu", "TblStockRepu",
      "TblImpuestos", "TblDescuentos", "TblTipoCombus", "TblLocaVehi", "TblPropietarios", "TblProveedores",
      "TblCargos", "TblHistoMatri", "TblRepuMatri", "TblIntervalosMantto", "TblMantto", "TblTareasMantto",
      "TblTalleres", "TblRepuMantto", "TblTareasManttoRealizadas", "TblProxMantto", "TblHorasRepMantto",
      "TblHistoMantto", "TblHistoHorRepMantto", "TblHistoRepuMantto", "TblHistoTarManReali",
      "TblOtrasTareasMantto", "TblOtrasTarManReali", "TblHistoOtrasTarManReali", "TblAverias", "TblRepuAverias",
      "TblSalidaRep", "TblGrupoAverias", "TblHorasRepAver", "TblRepExterna", "TblRepExtMtto", "TblHistoAverias",
      "TblHistoHorRepAver", "TblHistoRepuAver", "TblHistoRepExterna", "TblServicios", "TblRuedas",
      "TblHistoRuedas", "TblLocaNeu", "TblHorasRepRuedas", "TblRepuRuedas", "TblHistoHorRepRuedas",
      "TblHistoRepuRuedas", "TblCombus", "TblOtrosDepCombus", "TblFormaPago", "TblDepCombus", "TblHistoCombus",
      "TblHistoCombusUsaVehi", "TblH_Ruta", "TblRemolques", "TblTarifaRuta", "TblServicioRuta", "TblGastosRuta",
      "TblTipoGastoRuta", "TblItinerariosRuta", "TblClientes", "TblCombusRuta", "TblHistoRutas",
      "TblHistoItinerariosRuta", "TblHistoCombusRuta", "TblHistoGastosRuta", "TblItinerarios", "TblMateriales",
      "TblPedidos", "TblRecepcion", "TblPedidosRep", "TblRepuestos", "TblRecepRep", "TblAnios", "TblMeses",
      "TblEntraRep", "TblNeumaticos", "TblHistoEntraRep", "TblHistoSaleRep", "TblAccidentes", "TblHorasRepAcci",
      "TblRepuAccidentes", "TblRepExternaAcci", "TblHistoAccidentes", "TblHistoHorRepAcci", "TblHistoRepuAcci",
      "TblHistoRepExtAcci", "TblDatosControles", "TblControles", "TblEmpreServ", "TblHistoControles",
      "TblCaducaControles", "TblNotasControles", "TblHistoNotasControles", "TblMultas", "TblHistoMultas",
      "TblDocVinc", "TblHistoDocVin", "TblKilometros", "TblHorasTrabVehi", "TblKmRemolques", "TblEquipos",
      "TblOtrasDevoRep", "TblHistoKilometros", "TblHistoKmRemolques", "TblHistoHorasTrabVehi",
      "TblRegularizacionRep", "TblHistoConductores", "TblHistoDatosEpi", "TblDevolucionesRep", "TblHistoDevoRep",
      "TblGrupoAverReali", "TblHistoGrupAverReali", "TblHistoPedidosRep", "TblHistoRepuestos", "TblHistoRecepRep",
      "TblHistoRepExtMtto", "TblRepExtMttoEqui", "TblHistoRepExtMttoEqui", "TblFacturas",
  };
  // Callers get a reference to the one shared list, const so that no caller can reorder it for the
  // next.
  return tablas;
}

// The equipment-side list, with the same rules on order and spelling. Some names are also in
// TablasVehiculos, such as TblEquipos, TblEmpresas, TblStockRepu and TblDepCombus. The openers
// deal with closed tables, so whichever side runs second finds these open already; renaming a
// shared component means changing both lists.
const std::vector<std::string_view>& TablasEquipos() {
  // A separate static from the vehicle one: it is not built until the equipment side is first
  // asked for.
  static const std::vector<std::string_view> tablas = {
      "TblEquipos", "TblMarcasEqui", "TblModelosEqui", "TblIntervalosEqui", "TblTiposEqui", "TblLocaEqui",
      "TblDepCombus", "TblEmpresas", "TblTareasManttoEqui", "TblCombusUsaEqui", "TblManttoEquipos",
      "TblRepuManttoEqui", "TblStockRepu", "TblTareasMttoEquiRealizadas", "TblHorRepManttoEqui", "TblConductores",
      "TblQManttoEqui", "TblQMttoPdteEqui", "TblGruposRepu", "TblTalleres", "TblProveedores", "TblHistoManttoEqui",
      "TblHistoHorRepMttoEqui", "TblHistoRepuMttoEqui", "TblHistoTarMttoEquiReali", "TblHistoEquipos",
      "TblOtrasTareasManttoEqui", "TblOtrasTarManEquiReali", "TblHistoOtrasTarManEquiReali", "TblProxManttoEqui",
      "TblAveriasEqui", "TblRepuAverEqui", "TblHorRepAverEqui", "TblRepExternaEqui", "TblGrupoAverias",
      "TblServicios", "TblHistoAverEqui", "TblHistoHorAverEqui", "TblHistoRepuAverEqui", "TblHistoRepExtEqui",
      "TblCombusEqui", "TblEntraCombus", "TblSaleCombus", "TblOtrosDepCombus", "TblFormaPago",
      "TblHistoCombusEqui", "TblHistoCombusUsaEqui", "TblTipoVehi", "TblHistoSaleCombus", "TblDatosControlesEqui",
      "TblControlesEqui", "TblEmpreServ", "TblCaducaConEqui", "TblNotasConEqui", "TblHistoControlesEqui",
      "TblHistoNotasConEqui", "TblTrabajosEqui", "TblHistoTrabajosEqui",
  };
  return tablas;
}

// Calculated-field handlers kept aside while the vehicle side opens (and
// the scroll handler of TblGruposRepu).
const std::vector<std::string_view>& CalculosSuspendidosVehiculos() {
  // Each name here is also in TablasVehiculos; a name outside that list would have its handler
  // kept aside for a table the vehicle side does not open. TblStockRepu and TblDatosControles get
  // their OnCalcFields from InstalarCalculosModulos.
  static const std::vector<std::string_view> tablas = {"TblConductores", "TblPropietarios", "TblGruposRepu",
                                                       "TblStockRepu",   "TblDotacion",     "TblCombusVehi",
                                                       "TblDatosControles", "TblHistoDotacion"};
  // The order carries no opening sequence, unlike the two lists above.
  return tablas;
}

}  // namespace app::shell
