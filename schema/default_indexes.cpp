// The default sort index the programs give each shared table when they
// open the tables of the vehicle side and of the equipment side, by the
// data-module component that holds the table. A table that lacks the
// index gets it here, keyed by the field its name spells (the names read
// "Orden_" + the sorted column); the candidates of each name are tried in
// order and the first field the table has is the key.
#include <stdexcept>
#include <utility>

#include "schema/table_groups.h"

namespace schema::groups {
namespace {

// Ties one index name to the components whose tables get it as default. A name may head two
// entries, as Orden_Tarea does, because each entry is applied on its own and nothing merges them.
struct TDefaultIndex {
  const char* index;
  // Matched against ComponentName() of the main database's tables; a name that matches none makes
  // ApplyDefaultIndexes throw.
  std::vector<const char*> components;
};

// Vehicle side first, then the equipment side (which sets some of the same
// tables again, to the same names).
const std::vector<TDefaultIndex>& DefaultIndexList() {
  // Built on first use and shared by later calls. Entries are applied from top to bottom, so a
  // component listed under two different names would end with the later one as its default_index,
  // while both indexes would be on the table.
  static const std::vector<TDefaultIndex> list = {
      {"Orden_Marca", {"TblMarcas"}},
      {"Orden_Modelo", {"TblModelos"}},
      {"Orden_Conductor", {"TblConductores", "TblConductorVehi"}},
      {"Orden_Herra", {"TblDotacion", "TblHerramientas"}},
      {"Orden_Combus", {"TblCombusVehi", "TblHistoCombusUsaVehi"}},
      {"Orden_Grupo", {"TblGruposRepu", "TblGrupoAverias", "TblGrupoAverReali", "TblHistoGrupAverReali"}},
      {"Orden_Proveedor", {"TblProveedores"}},
      {"Orden_Cargo", {"TblCargos"}},
      {"Orden_Matri", {"TblRepuMatri", "TblRemolques"}},
      {"Orden_Taller", {"TblTalleres"}},
      {"Orden_Tarea",
       {"TblIntervalosMantto", "TblTareasManttoRealizadas", "TblProxMantto", "TblHistoTarManReali", "TblTareasMantto",
        "TblOtrasTareasMantto", "TblOtrasTarManReali", "TblHistoOtrasTarManReali"}},
      {"Orden_Fecha",
       {"TblHorasRepMantto", "TblRepuMantto",      "TblHistoMantto",     "TblHistoHorRepMantto", "TblHistoRepuMantto",
        "TblSalidaRep",      "TblHorasRepAver",    "TblRepExterna",      "TblRepExtMtto",        "TblHistoHorRepAver",
        "TblHistoRepuAver",  "TblHistoRepExterna", "TblHistoRuedas",     "TblHorasRepRuedas",    "TblRepuRuedas",
        "TblHistoRutas",     "TblEntraRep",        "TblRecepRep",        "TblHistoEntraRep",     "TblHistoSaleRep",
        "TblHorasRepAcci",   "TblRepuAccidentes",  "TblRepExternaAcci",  "TblHistoAccidentes",   "TblHistoHorRepAcci",
        "TblHistoRepuAcci",  "TblHistoRepExtAcci", "TblNotasControles",  "TblHistoNotasControles", "TblMultas",
        "TblHistoMultas",    "TblRepExtMttoEqui",  "TblHistoRepExtMttoEqui", "TblFacturas"}},
      {"Orden_Servicio", {"TblServicios"}},
      {"Orden_Numero", {"TblLocaNeu"}},
      {"Orden_Fecha1", {"TblCombus", "TblHistoCombus", "TblCombusRuta"}},
      {"Orden_Deposito", {"TblOtrosDepCombus", "TblDepCombus"}},
      {"Orden_FormaPago", {"TblFormaPago"}},
      {"Orden_Gasto", {"TblGastosRuta", "TblTipoGastoRuta"}},
      {"Orden_Ruta", {"TblItinerariosRuta", "TblTarifaRuta"}},
      {"Orden_Cliente", {"TblClientes"}},
      {"Orden_Itinerario", {"TblItinerarios"}},
      {"Orden_Articulo",
       {"TblRepuestos", "TblDevolucionesRep", "TblHistoDevoRep", "TblOtrasDevoRep", "TblHistoRepuestos",
        "TblHistoRecepRep"}},
      {"Orden_Empre", {"TblEmpreServ", "TblEmpresas"}},
      {"Orden_Control", {"TblControles"}},
      {"Orden_Pedido", {"TblHistoPedidosRep"}},
      {"Orden_Impuesto", {"TblImpuestos"}},
      {"Orden_Descto", {"TblDescuentos"}},
      // Equipment side.
      {"Orden_Tarea",
       {"TblIntervalosEqui", "TblTareasMttoEquiRealizadas", "TblQMttoPdteEqui", "TblHistoTarMttoEquiReali",
        "TblHistoOtrasTarManEquiReali"}},
      {"Orden_Loca", {"TblLocaEqui"}},
      {"Orden_Combus", {"TblCombusUsaEqui", "TblHistoCombusUsaEqui"}},
      {"Orden_Fecha",
       {"TblManttoEquipos", "TblHorRepManttoEqui", "TblHistoManttoEqui", "TblHistoHorRepMttoEqui",
        "TblHistoRepuMttoEqui", "TblHorRepAverEqui", "TblRepExternaEqui", "TblRepuAverEqui", "TblHistoAverEqui",
        "TblEntraCombus", "TblSaleCombus", "TblDatosControlesEqui", "TblCaducaConEqui", "TblNotasConEqui",
        "TblHistoControlesEqui", "TblHistoNotasConEqui", "TblTrabajosEqui", "TblHistoTrabajosEqui"}},
      {"Orden_Articulo", {"TblStockRepu"}},
      {"Orden_Matri", {"TblQManttoEqui", "TblHistoEquipos"}},
  };
  return list;
}

// The key candidates of an index name, in order of preference.
std::vector<const char*> KeyCandidates(std::string_view index) {
  // Order matters within a rule: for Orden_Matri, a table with both S_MATRICULA and MATRICULA is
  // keyed on S_MATRICULA. Some names of the list above have no rule here, such as Orden_Numero,
  // Orden_Fecha1 and Orden_Cliente; their tables must already declare the index themselves.
  static const std::vector<std::pair<const char*, std::vector<const char*>>> rules = {
      {"Orden_Marca", {"MARCA"}},
      {"Orden_Modelo", {"MODELO"}},
      {"Orden_Conductor", {"CONDUCTOR", "S_CONDUCTOR"}},
      {"Orden_Herra", {"S_HERRAMIENTA", "HERRAMIENTA"}},
      {"Orden_Combus", {"COMBUSTIBLE"}},
      {"Orden_Grupo", {"S_GRUPO_AVERIA", "GRUPO"}},
      {"Orden_Proveedor", {"S_PROVEEDOR", "PROVEEDOR"}},
      {"Orden_Cargo", {"CARGO"}},
      {"Orden_Matri", {"S_MATRICULA", "MATRI_EQUI", "MATRICULA"}},
      {"Orden_Taller", {"S_TALLER", "TALLER"}},
      {"Orden_Tarea", {"S_TAREA", "TAREA"}},
      {"Orden_Fecha", {"FECHA", "FECHAINICIO", "FECHA_INI", "FECHA_SALE", "RENOVACION", "CADUCA", "NUEVA_FECHA"}},
      {"Orden_Servicio", {"SERVICIO"}},
      {"Orden_Deposito", {"DEPOSITO"}},
      {"Orden_Articulo", {"ARTICULO"}},
      {"Orden_Empre", {"EMPRESA"}},
      {"Orden_Control", {"CONTROL"}},
      {"Orden_Pedido", {"NUM_PEDIDO"}},
  };
  for (const auto& [name, candidates] : rules) {
    if (SameName(name, index)) return candidates;
  }
  // A name without a rule yields no candidates, which ApplyDefaultIndexes turns into its "no key"
  // error unless the table already has the index.
  return {};
}

// Looks at the secondary indexes only; the primary index is not compared.
bool HasIndex(const TTableDef& table, std::string_view name) {
  for (const TIndexDef& index : table.indexes) {
    if (SameName(index.name, name)) return true;
  }
  return false;
}

}  // namespace

// Edits the definitions in place. Both errors mean that the lists here and the schema disagree,
// and a throw leaves the entries before it applied, so the vector is not a complete schema after
// an exception.
void ApplyDefaultIndexes(std::vector<TTableDef>& tables) {
  for (const TDefaultIndex& entry : DefaultIndexList()) {
    for (const char* component : entry.components) {
      TTableDef* table = nullptr;
      for (TTableDef& candidate : tables) {
        // A local table with the same component name is passed over. The scan does not stop at a
        // match, so if two main tables shared a component name the last would be taken.
        if (candidate.database == TDatabaseKind::Main && SameName(candidate.ComponentName(), component)) {
          table = &candidate;
        }
      }
      if (table == nullptr) throw std::logic_error(std::string("schema: no table for component ") + component);
      // Set before the check for an existing index, so a table that declares the index itself gets
      // the default too.
      table->default_index = entry.index;
      // An index already declared keeps its own fields and options, and the key rules are not
      // consulted for it. This also means that applying the list twice adds no second index.
      if (HasIndex(*table, entry.index)) continue;
      const TFieldDef* key = nullptr;
      for (const char* field : KeyCandidates(entry.index)) {
        // The first hit sticks: under Orden_Fecha, a table without FECHA but with FECHAINICIO and
        // CADUCA is keyed on FECHAINICIO.
        if (key == nullptr) key = table->FindField(field);
      }
      if (key == nullptr) {
        throw std::logic_error("schema: no key for " + std::string(entry.index) + " of " + table->name);
      }
      // Only this table's index list grows; `tables` itself must not be resized here, since
      // `table` points into it.
      table->indexes.push_back(Ix(entry.index, key->name));
    }
  }
}

}  // namespace schema::groups
