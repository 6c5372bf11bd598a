/*
 * Maps each kind of catalogue value to the table and field pairs that hold its text, and uses
 * those pairs to replace an old text with a new one. RenombrarValorEnTablas gets the pairs through
 * ParesRenombrar, runs an update for each inside one unit of work, and returns the tables where
 * rows changed. The lists are built once and never modified afterwards, so references to them can
 * be handed out freely. A kind is matched by its exact spelling, so callers must use the keys as
 * written here.
 */
#include "app/calc/renombrar.h"

#include <map>

namespace calc {

namespace {

using TLista = std::map<std::string, TParesRenombrar, std::less<>>;

// The map is built on the first call, once even if several threads arrive together, and lives
// until the program ends. A table appears once per field to change: under Deposito, Combustible is
// listed three times, for S_Deposito1 to S_Deposito3. A pair may also serve two kinds, as
// SalidaRep with Marca_Matri does for MarcaVehi and MarcaEqui. Each name goes into the SQL as
// written, so a pair must name an existing table and field or its update fails. Propietario is a
// known kind with no pairs.
const TLista& Listas() {
  // The company of a vehicle's control notice is S_EMPRE_MATRI; the
  // company texts the control tables do not keep, the owner texts and the
  // parts table, and the family text the equipment maintenance part lines
  // do not keep, are not in the lists.
  static const TLista listas = {
      {"Conductor",
       {{"Accidentes", "S_Conductor"}, {"Averias", "S_Conductor"}, {"AveriasEqui", "Operarios"},
        {"CaducaTarCon", "Conductor"}, {"CaducaPerCon", "Conductor"}, {"ConductorVehi", "Conductor"},
        {"HistoAverias", "S_Conductor"}, {"HistoDatosEpi", "S_Personal"}, {"HistoRutas", "S_Conductor"},
        {"HojasRuta", "S_Conductor"}, {"HorasRepAver", "S_Operario"}, {"Matriculas", "S_Conductor"},
        {"RecepRep", "Pedido_Por"}, {"UltimaRuta", "S_Conductor"}, {"HorasRepMantto", "S_Operario"},
        {"HorasRepAccidentes", "S_Operario"}, {"HorRepManttoEqui", "S_Operario"}, {"HorRepAverEqui", "S_Operario"},
        {"HorasRepRuedas", "S_Operario"}}},
      {"Matricula",
       {{"HojasRuta", "S_Matricula"}, {"Remolques", "Matricula"}, {"SalidaRep", "S_Matri_Vehi"},
        {"HistoSaleRep", "S_Matri_Vehi"}, {"Mantenimiento", "S_Matricula"}, {"Averias", "S_Matricula"},
        {"Combustible", "S_Matricula"}, {"Accidentes", "S_Matricula"}, {"CaducaControles", "S_Matricula"},
        {"CombusRuta", "S_Matricula"}, {"CombusVehi", "S_Matricula"}, {"DatosControles", "S_Matricula"},
        {"Equipos1", "S_Matri_Vehi"}, {"HistoNotasControles", "S_Matricula"}, {"HistoAverias", "S_Matricula"},
        {"HistoCombusRuta", "S_Matricula"}, {"HistoControles", "S_Matricula"}, {"HistoDotacion", "S_Matricula"},
        {"HistoGastosRuta", "S_Matricula"}, {"HistoHorRepAver", "S_Matricula"}, {"HistoMultas", "S_Matricula"},
        {"HistoRepExterna", "S_Matricula"}, {"HistoRuedas", "S_Matricula"}, {"HistoRutas", "S_Matricula"},
        {"HorasRepAver", "S_Matricula"}, {"HorasRepMantto", "S_Matricula"}, {"IntervalosMantto", "S_Matricula"},
        {"ItinerariosRuta", "S_Matricula"}, {"KmRemolques", "S_Matricula"}, {"Multas", "S_Matricula"},
        {"NotasControles", "S_Matricula"}, {"QMantto", "S_Matricula"}, {"QManttoPdte", "S_Matricula"},
        {"RepExterna", "S_Matricula"}, {"SaleCombus", "S_Matricula"}, {"TareasManttoRealizadas", "S_Matricula"}}},
      {"EmpreServ",
       {{"DatosControles", "S_Empre_Serv"}, {"HistoControlesEqui", "S_Empre_Serv"}, {"HistoControles", "S_Empre_Serv"},
        {"DatosControlesEqui", "S_Empre_Serv"}}},
      {"TipoVehi",
       {{"DatosRev", "S_TipoVehi"}, {"Dotacion", "S_TipoVehi"}, {"HistoAverias", "Tipo_Vehi"},
        {"HistoDotacion", "S_TipoVehi"}, {"HistoRev", "S_TipoVehi"}, {"HistoRutas", "S_Tipo_Vehi"},
        {"HojasRuta", "S_Tipo_Vehi"}, {"IntervalosMantto", "S_TipoVehi"}, {"Matriculas", "S_TipoVehi"},
        {"QMantto", "S_Tipo_Vehi"}, {"SaleCombus", "S_Tipo_Vehi"}}},
      {"Empresa",
       {{"Accidentes", "S_Empresa"}, {"Averias", "S_Empresa"}, {"AveriasEqui", "S_Empresa"},
        {"CaducaControles", "S_Empre_Matri"}, {"CaducaPerCon", "S_Empresa"}, {"CaducaTarCon", "S_Empresa"},
        {"Conductores", "S_Empresa"}, {"DatosEpi", "S_Empresa"}, {"DatosRev", "S_Empresa"}, {"Equipos1", "S_Empresa"},
        {"HistoAverEqui", "S_Empresa"}, {"HistoAverias", "S_Empresa"}, {"HistoRutas", "S_Empresa"},
        {"HojasRuta", "S_Empresa"}, {"Matriculas", "S_Empresa"}, {"QMantto", "S_Empresa"}, {"Remolques", "S_Empresa"}}},
      {"MarcaVehi",
       {{"CaducaControles", "S_Marca_Vehi"}, {"CaducaEqui", "Marca_Vehi"}, {"HistoAverias", "Marca"},
        {"HistoRuedas", "S_Marca_Vehi"}, {"HistoRutas", "S_Marca"}, {"HistoSaleRep", "Marca_Matri"},
        {"HojasRuta", "S_Marca"}, {"IntervalosMantto", "S_Marca"}, {"Matriculas", "S_Marca"}, {"Modelos", "S_Marca"},
        {"QMantto", "S_Marca"}, {"SaleCombus", "S_Marca"}, {"SalidaRep", "Marca_Matri"}}},
      {"ModeloVehi",
       {{"CaducaControles", "S_Modelo_Vehi"}, {"CaducaEqui", "Modelo_Vehi"}, {"HistoAverias", "Modelo"},
        {"HistoRuedas", "S_Modelo_Vehi"}, {"HistoRutas", "S_Modelo"}, {"HistoSaleRep", "Modelo_Matri"},
        {"HojasRuta", "S_Modelo"}, {"IntervalosMantto", "S_Modelo"}, {"Matriculas", "S_Modelo"},
        {"QMantto", "S_Modelo"}, {"SaleCombus", "S_Modelo"}, {"SalidaRep", "Modelo_Matri"}}},
      {"LocaVehi", {{"Matriculas", "S_Localizacion"}}},
      {"Herramienta", {{"HistoDotacion", "S_Herramienta"}, {"Dotacion", "S_Herramienta"}}},
      {"Propietario", {}},
      {"Taller",
       {{"Accidentes", "S_Taller"}, {"Averias", "S_Taller"}, {"AveriasEqui", "S_Taller"}, {"HistoAverEqui", "S_Taller"},
        {"HistoAverias", "S_Taller"}, {"HistoRepExtEqui", "S_Taller"}, {"HistoRepExterna", "S_Taller"},
        {"HistoRuedas", "S_Taller"}, {"Mantenimiento", "S_Taller"}, {"ManttoEquipos", "S_Taller"},
        {"RepExterna", "S_Taller"}, {"RepExternaEqui", "S_Taller"}, {"Ruedas", "S_Taller"}}},
      {"Medida", {{"RepuRuedas", "S_Medida_Neu"}, {"HistoRuedas", "S_Medida_Neu"}, {"StockRep", "Medida_Neu"}}},
      {"Proveedor",
       {{"StockRep", "S_Proveedor"}, {"StockMinRep", "S_Proveedor"}, {"SalidaRep", "S_Proveedor"},
        {"RepuRuedas", "S_Proveedor"}, {"RepuManttoEqui", "S_Proveedor"}, {"RepuMantto", "S_Proveedor"},
        {"RepuAveriasEqui", "S_Proveedor"}, {"RepuAverias", "S_Proveedor"}, {"RepuAccidentes", "S_Proveedor"},
        {"RecepRep", "Proveedor"}, {"HistoRuedas", "S_Proveedor"}, {"HistoRepuRuedas", "S_Proveedor"},
        {"HistoRepuMantto", "S_Proveedor"}, {"HistoRepuAverEqui", "S_Proveedor"}, {"HistoRepuAver", "S_Proveedor"},
        {"HistoRepuAcci", "S_Proveedor"}, {"EntraRep", "S_Proveedor"}, {"Dotacion", "S_Proveedor"}}},
      {"Deposito",
       {{"EntraCombus", "Deposito"}, {"SaleCombus", "Deposito"}, {"Combustible", "S_Deposito1"},
        {"Combustible", "S_Deposito2"}, {"Combustible", "S_Deposito3"}, {"CombusEqui", "S_Deposito1"},
        {"CombusEqui", "S_Deposito2"}, {"CombusEqui", "S_Deposito3"}, {"CombusRuta", "S_Deposito1"},
        {"CombusRuta", "S_Deposito2"}, {"CombusRuta", "S_Deposito3"}, {"CombusVehi", "S_Depo_Pref"}}},
      {"OtrosDepositos",
       {{"Combustible", "S_Surtidor1"}, {"Combustible", "S_Surtidor2"}, {"Combustible", "S_Surtidor3"},
        {"CombusEqui", "S_Surtidor1"}, {"CombusEqui", "S_Surtidor2"}, {"CombusEqui", "S_Surtidor3"},
        {"CombusRuta", "S_Surtidor1"}, {"CombusRuta", "S_Surtidor2"}, {"CombusRuta", "S_Surtidor3"}}},
      {"TareaEqui",
       {{"IntervalosEqui", "S_Tarea"}, {"ProxManttoEqui", "S_Tarea"}, {"TareasMttoEquiRealizadas", "S_Tarea"},
        {"QMttoPdteEqui", "S_Tarea"}}},
      {"TareaVehi",
       {{"IntervalosMantto", "S_Tarea"}, {"ProxMantto", "Tarea"}, {"TareasManttoRealizadas", "S_Tarea"},
        {"QManttoPdte", "S_Tarea"}}},
      {"EquipoEpi", {{"DatosEpi", "S_Equipo"}, {"CaducaEpi", "Equipo"}, {"DotacionEpi", "S_Equipo"}}},
      {"GrupoRepu",
       {{"StockRep", "S_Grupo"}, {"StockMinRep", "S_Grupo"}, {"RepuAccidentes", "S_Grupo_Repu"},
        {"RepuRuedas", "S_Grupo_Repu"}, {"RepuMantto", "S_Grupo_Repu"},
        {"Repuestos", "S_Familia"}, {"RepuAveriasEqui", "S_Grupo_Repu"}, {"RepuAverias", "S_Grupo_Repu"},
        {"DatosEpi", "S_Grupo_Repu"}, {"DotacionEpi", "S_Grupo_Repu"}}},
      {"FormaPago",
       {{"Combustible", "S_Forma_Pago1"}, {"Combustible", "S_Forma_Pago2"}, {"Combustible", "S_Forma_Pago3"},
        {"CombusEqui", "S_FormaPago1"}, {"CombusEqui", "S_FormaPago2"}, {"CombusEqui", "S_FormaPago3"},
        {"GastosRuta", "S_Forma_Pago"}, {"CombusRuta", "S_Forma_Pago1"}, {"CombusRuta", "S_Forma_Pago2"},
        {"CombusRuta", "S_Forma_Pago3"}}},
      {"GrupoAverias",
       {{"Averias", "S_Grupo_Averias"}, {"AveriasEqui", "S_Grupo_Averias"}, {"GrupoAveriaRealizada", "S_Grupo_Averia"}}},
      {"LocaEqui", {{"Equipos1", "S_Localizacion"}}},
      {"MarcaEqui",
       {{"CaducaEqui", "Marca_Equi"}, {"HistoAverEqui", "S_Marca_Equi"}, {"HistoSaleRep", "Marca_Matri"},
        {"IntervalosEqui", "S_Marca"}, {"QManttoEqui", "S_Marca_Equi"}, {"SaleCombus", "S_Marca"},
        {"SalidaRep", "Marca_Matri"}, {"Equipos1", "S_Marca_Equi"}}},
      {"ModeloEqui",
       {{"CaducaEqui", "Modelo_Equi"}, {"HistoAverEqui", "S_Modelo_Equi"}, {"HistoSaleRep", "Modelo_Matri"},
        {"IntervalosEqui", "S_Modelo"}, {"QManttoEqui", "S_Modelo_Equi"}, {"SaleCombus", "S_Modelo"},
        {"SalidaRep", "Modelo_Matri"}, {"Equipos1", "S_Modelo_Equi"}}},
      {"Itinerarios", {{"ItinerariosRuta", "Itinerario"}, {"HistoItinerariosRuta", "Itinerario"}}},
      {"OtraTareaVehi", {{"OtrasTarManttoReali", "S_Tarea"}, {"HistoOtrasTarManReali", "S_Tarea"}}},
      {"OtraTareaEqui", {{"OtrasTarMttoEquiReali", "S_Tarea"}, {"HistoOtrasTarMttoEquiReali", "S_Tarea"}}},
      {"TipoGastoRuta", {{"GastosRuta", "S_Gasto"}, {"HistoGastosRuta", "S_Gasto"}}},
      {"Cargo", {{"Conductores", "Cargo"}, {"DatosEpi", "S_Cargo"}, {"HistoDatosEpi", "S_Cargo"}}},
      {"CombusUsaVehi",
       {{"CombusVehi", "Combustible"}, {"Combustible", "S_Combustible1"}, {"Combustible", "S_Combustible2"},
        {"Combustible", "S_Combustible3"}, {"HistoCombusUsaVehi", "Combustible"},
        {"HistoCombustible", "S_Combustible1"}, {"HistoCombustible", "S_Combustible2"},
        {"HistoCombustible", "S_Combustible3"}, {"CombusUsaEqui", "Combustible"}, {"CombusEqui", "S_Combustible1"},
        {"CombusEqui", "S_Combustible2"}, {"CombusEqui", "S_Combustible3"}, {"HistoCombusUsaEqui", "Combustible"},
        {"HistoCombusEqui", "S_Combustible1"}, {"HistoCombusEqui", "S_Combustible2"},
        {"HistoCombusEqui", "S_Combustible3"}}},
      {"Clientes", {{"ItinerariosRuta", "S_Cliente"}}},
      {"TipoControl",
       {{"DatosControles", "S_Tipo_Control"}, {"CaducaControles", "S_Tipo_Control"}, {"NotasControles", "S_Control"},
        {"HistoNotasControles", "S_Control"}, {"HistoControles", "S_Tipo_Control"}}},
      {"TipoControlEqui",
       {{"DatosControlesEqui", "S_Control"}, {"CaducaControlesEqui", "S_Control"}, {"NotasControlesEqui", "S_Control"},
        {"HistoNotasConEqui", "S_Control"}, {"HistoControlesEqui", "S_Control"}}},
      {"ServicioAveria", {{"Averias", "S_Servicio"}, {"HistoAverias", "S_Servicio"}}},
      {"ServicioRuta", {{"HojasRuta", "S_Servicio"}, {"HistoRutas", "S_Servicio"}}},
  };
  return listas;
}

}  // namespace

// The empty list is static too, so the returned reference stays valid for an unknown kind. A
// caller cannot tell that case from Propietario by the result, as both lists are empty;
// TiposRenombrar does tell them apart, since it names only known kinds.
const TParesRenombrar& ParesRenombrar(std::string_view tipo) {
  static const TParesRenombrar vacia;
  // The map's std::less<> comparator lets find take the string_view directly, without making a
  // std::string for the search.
  const auto it = Listas().find(tipo);
  return it == Listas().end() ? vacia : it->second;
}

// The names come out in the map's key order, not in the order the lists are written: Cargo is
// first although Conductor heads the source. Kinds without pairs are included. The names are
// copies, so the caller may change the vector.
std::vector<std::string> TiposRenombrar() {
  std::vector<std::string> tipos;
  for (const auto& [tipo, pares] : Listas()) tipos.push_back(tipo);
  return tipos;
}

// The new text comes before the old one. Both are QString, so a call with them swapped still
// compiles and renames in the opposite direction. Equal texts are not treated apart: the updates
// run just the same.
TTablasEscritas RenombrarValorEnTablas(const CalcContext& ctx, const QString& nuevo, const QString& anterior,
                                       std::string_view tipo, const std::function<void(int)>& avance) {
  const TParesRenombrar& pares = ParesRenombrar(tipo);
  TTablasEscritas escritas;
  // Leaves before the unit of work is opened, so a kind without pairs starts no transaction and
  // never calls avance.
  if (pares.empty()) return escritas;
  // Covers every pair of the kind: if an update throws, Confirmar is not reached, and the tables
  // already updated are not confirmed on their own with the new text while others keep the old.
  TUnidadTrabajo uow(ctx);
  int posicion = 0;
  for (const auto& [tabla, campo] : pares) {
    // SQL parameters can stand for values but not for table or field names, so the names are
    // joined into the statement. They come from the fixed lists; tipo only selects a list and is
    // never part of the SQL. For LocaVehi the single statement is Update Matriculas Set
    // S_Localizacion = :SCampo Where S_Localizacion = :SCampoOld.
    TConsulta q(ctx, TBase::Principal,
                {"Update " + tabla + " Set " + campo + " = :SCampo", "Where " + campo + " = :SCampoOld"});
    // Both texts go through the same Ansi conversion, so the text searched for and the one stored
    // in its place have the same form.
    q.Param("SCampo").SetAsString(Ansi(nuevo));
    q.Param("SCampoOld").SetAsString(Ansi(anterior));
    // A table is reported only when its update changed rows. One with several fields in the list
    // is reported as soon as any of them matched, and an old text found nowhere gives an empty
    // result.
    if (q.Ejecutar() > 0) escritas.insert(tabla);
    // Counts pairs, not a percentage: the four pairs of EmpreServ report 1, 2, 3 and 4, and the
    // bar does not reach its end. The remainder keeps the value in range, as a hundredth pair
    // would go back to 0.
    posicion = (posicion + 1) % 100;
    // Runs after each pair, also when no row changed, and while the transaction is still open. A
    // slow callback therefore keeps it open longer, and the last position does not yet mean the
    // rename is confirmed.
    if (avance) avance(posicion);
  }
  // Reached only once every update has run, so the tables returned below are ones whose changes
  // have been confirmed.
  uow.Confirmar();
  return escritas;
}

}  // namespace calc
