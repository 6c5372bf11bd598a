// The three structure catalogues: the fleet program's 181 tables with
// their target versions and run order, the administration program's 183
// (the fleet's plus the two installation tables it alone upgrades) and the
// local database's two.
#include "schema/schema.h"

namespace schema {
namespace {

// Each row's index must equal its place in the list, because BuildAdmin picks rows by subscript
// and does not search for the index. A row put in the middle shifts the later ones and the ranges
// in BuildAdmin with them; a row added at the end reaches the administration catalogue only when
// those ranges and its run order take it in.
std::vector<TCatalogueEntry> BuildFleet() {
  // Index, file, target version, position in the run order.
  return {
    {0, "Accidentes.Dat", 35, 1},
    {1, "Anios.Dat", 4, 2},
    {2, "Averias.Dat", 39, 10},
    {3, "Combustible.Dat", 35, 6},
    {4, "Combustibles.Dat", 2, 28},
    {5, "Conductores.Dat", 32, 7},
    {6, "Controles.Dat", 3, 129},
    {7, "DatosControles.Dat", 27, 23},
    {8, "DatosEpi.Dat", 19, 14},
    {9, "DatosTec.Dat", 6, 5},
    {10, "DepoCombus.Dat", 12, 29},
    {11, "Empresas.Dat", 5, 30},
    {12, "EntraCombus.Dat", 14, 31},
    {13, "CombusUsaEqui.Dat", 5, 8},
    {14, "EquiposEpi.Dat", 6, 32},
    {15, "FormaPagoCombus.Dat", 3, 33},
    {16, "Equipos1.Dat", 31, 18},
    {17, "HistoControles.Dat", 22, 24},
    {18, "HistoDatosEpi.Dat", 20, 27},
    {19, "HistoRuedas.Dat", 31, 16},
    {20, "HistoSaleRep.Dat", 14, 22},
    {21, "HojasRuta.Dat", 40, 11},
    {22, "Mantenimiento.Dat", 31, 3},
    {23, "ManttoEquipos.Dat", 28, 19},
    {24, "MarcaNeu.Dat", 3, 34},
    {25, "Marcas.Dat", 7, 35},
    {26, "Materiales.Dat", 6, 36},
    {27, "Matriculas.Dat", 52, 9},
    {28, "Modelos.Dat", 12, 37},
    {29, "Neumaticos.Dat", 2, 38},
    {30, "NotasControles.Dat", 5, 39},
    {31, "OtrosDepCombus.Dat", 3, 40},
    {32, "PedidoRep.Dat", 6, 41},
    {33, "Pedidos.Dat", 10, 13},
    {34, "Proveedores.Dat", 3, 42},
    {35, "ProxMantto.Dat", 8, 12},
    {36, "Recepcion.Dat", 4, 43},
    {37, "RecepRep.Dat", 12, 25},
    {38, "Remolques.Dat", 10, 26},
    {39, "RepuAverias.Dat", 20, 44},
    {40, "Repuestos.Dat", 14, 17},
    {41, "RepuMantto.Dat", 18, 45},
    {42, "RepuMatri.Dat", 8, 46},
    {43, "Ruedas.Dat", 45, 4},
    {44, "SaleCombus.Dat", 18, 47},
    {45, "SalidaRep.Dat", 29, 21},
    {46, "Servicios.Dat", 3, 48},
    {47, "StockRep.Dat", 27, 20},
    {48, "Talleres.Dat", 3, 49},
    {49, "TarifaRuta.Dat", 13, 15},
    {50, "TipoVehi.Dat", 3, 50},
    {51, "Config.Dat", 52, 51},
    {52, "QMantto.Dat", 16, 52},
    {53, "CaducaEqui.Dat", 6, 54},
    {54, "CaducaControles.Dat", 23, 53},
    {55, "CaducaEpi.Dat", 17, 55},
    {56, "HorasTrab.Dat", 10, 56},
    {57, "Rutas.Dat", 3, 57},
    {58, "Revisiones.Dat", 3, 58},
    {59, "HistoRutas.Dat", 21, 59},
    {60, "HistoAverias.Dat", 24, 60},
    {61, "GruposRepu.Dat", 2, 61},
    {62, "ProxManttoEqui.Dat", 11, 62},
    {63, "QManttoEqui.Dat", 19, 63},
    {64, "RepuManttoEqui.Dat", 15, 64},
    {65, "DatosControlesEqui.Dat", 16, 65},
    {66, "CombusEqui.Dat", 19, 66},
    {67, "HistoControlesEqui.Dat", 14, 67},
    {68, "AveriasEqui.Dat", 22, 68},
    {69, "TrabajosEqui.Dat", 12, 69},
    {70, "Herramientas.Dat", 9, 70},
    {71, "Dotacion.Dat", 13, 71},
    {72, "HistoDotacion.Dat", 10, 72},
    {73, "UltimaRuta.Dat", 17, 73},
    {74, "Kilometros.Dat", 10, 74},
    {75, "KmRemolques.Dat", 9, 75},
    {76, "RepuAveriasEqui.Dat", 10, 76},
    {77, "HistoAverEqui.Dat", 11, 77},
    {78, "IntervalosEqui.Dat", 12, 78},
    {79, "Cargos.Dat", 2, 79},
    {80, "EntraRep.Dat", 16, 80},
    {81, "RepuOtrosServ.Dat", 4, 81},
    {82, "StockMinRep.Dat", 7, 82},
    {83, "RepuRev.Dat", 7, 83},
    {84, "HistoDocVin.Dat", 2, 84},
    {85, "DocVinc.Dat", 2, 85},
    {86, "HistoRecursos.Dat", 2, 86},
    {87, "Recursos.Dat", 2, 87},
    {88, "CaducaPerCon.Dat", 4, 88},
    {89, "CombusVehi.Dat", 9, 89},
    {90, "HorasRepAver.Dat", 9, 90},
    {91, "RepExterna.Dat", 11, 91},
    {92, "EmpreServ.Dat", 3, 92},
    {93, "HorRepAverEqui.Dat", 8, 93},
    {94, "RepExternaEqui.Dat", 10, 94},
    {95, "Multas.Dat", 6, 95},
    {96, "HistoMultas.Dat", 6, 96},
    {97, "HistoHorAverEqui.Dat", 6, 97},
    {98, "HistoRepuAverEqui.Dat", 7, 98},
    {99, "HistoRepExtEqui.Dat", 11, 99},
    {100, "QMttoPdteEqui.Dat", 9, 100},
    {101, "HorasRepMantto.Dat", 5, 101},
    {102, "User.Dat", 2, 102},
    {103, "Propietarios.Dat", 3, 103},
    {104, "LocaEqui.Dat", 2, 104},
    {105, "LocaVehi.Dat", 2, 105},
    {106, "ItinerariosRuta.Dat", 7, 106},
    {107, "ConductorVehi.Dat", 3, 107},
    {108, "HistoHorRepAver.Dat", 5, 108},
    {109, "HistoRepuAver.Dat", 6, 109},
    {110, "Impuestos.Dat", 4, 110},
    {111, "LocaNeu.Dat", 4, 111},
    {112, "GastosRuta.Dat", 4, 112},
    {113, "CombusRuta.Dat", 10, 113},
    {114, "ControlesEqui.Dat", 4, 114},
    {115, "CaducaControlesEqui.Dat", 10, 115},
    {116, "NotasControlesEqui.Dat", 3, 116},
    {117, "HistoNotasConEqui.Dat", 3, 117},
    {118, "TareasMttoEquiRealizadas.Dat", 5, 118},
    {119, "GastoTarea.Dat", 5, 119},
    {120, "HistoTarMttoEquiReali.Dat", 3, 120},
    {121, "HorRepManttoEqui.Dat", 3, 121},
    {122, "HistoHorRepMttoEqui.Dat", 3, 122},
    {123, "HistoItinerariosRuta.Dat", 3, 123},
    {124, "HistoGastosRuta.Dat", 4, 124},
    {125, "TareasMantto.Dat", 3, 125},
    {126, "TareasManttoRealizadas.Dat", 4, 126},
    {127, "HistoRepExterna.Dat", 3, 127},
    {128, "IntervalosMantto.Dat", 8, 128},
    {129, "HorasRepAccidentes.Dat", 2, 130},
    {130, "RepuAccidentes.Dat", 3, 131},
    {131, "RepExternaAcci.Dat", 2, 132},
    {132, "QManttoPdte.Dat", 4, 133},
    {133, "DotacionEpi.Dat", 4, 134},
    {134, "HistoCombusRuta.Dat", 7, 135},
    {135, "DatosRev.Dat", 18, 136},
    {136, "HistoRev.Dat", 11, 137},
    {137, "Extras.Dat", 4, 138},
    {138, "Intervalos.Dat", 6, 139},
    {139, "Descuentos.Dat", 3, 140},
    {140, "OtrosGastos.Dat", 10, 141},
    {141, "HistoCombustible.Dat", 7, 142},
    {142, "HistoCombusEqui.Dat", 5, 143},
    {143, "HistoCombusUsaEqui.Dat", 2, 144},
    {144, "HistoCombusUsaVehi.Dat", 2, 145},
    {145, "HistoOtrasTarManReali.Dat", 2, 146},
    {146, "HistoOtrasTarMttoEquiReali.Dat", 2, 147},
    {147, "HistoTareasManttoReali.Dat", 2, 148},
    {148, "OtrasTareasMantto.Dat", 2, 149},
    {149, "OtrasTareasManttoEqui.Dat", 2, 150},
    {150, "OtrasTarManttoReali.Dat", 2, 151},
    {151, "OtrasTarMttoEquiReali.Dat", 2, 152},
    {152, "TareasManttoEqui.Dat", 2, 153},
    {153, "Meses.Dat", 2, 154},
    {154, "NumPedido.Dat", 2, 155},
    {155, "HistoAccidentes.Dat", 3, 156},
    {156, "RegularizarStockRep.Dat", 2, 157},
    {157, "HistoMatriculas.Dat", 8, 158},
    {158, "HistoConductores.Dat", 3, 159},
    {159, "HistoRepuMantto.Dat", 3, 160},
    {160, "RepuRuedas.Dat", 2, 161},
    {161, "HistoRepuRuedas.Dat", 2, 162},
    {162, "HistoRepuAcci.Dat", 2, 163},
    {163, "HistoRepuMttoEqui.Dat", 2, 164},
    {164, "HistoEntraRep.Dat", 2, 165},
    {165, "HistoKilometros.Dat", 2, 166},
    {166, "HistoSaleCombus.Dat", 2, 167},
    {167, "DevolucionesRep.Dat", 2, 168},
    {168, "HistoDevoRep.Dat", 2, 169},
    {169, "MarcasEqui.Dat", 3, 170},
    {170, "ModelosEqui.Dat", 4, 171},
    {171, "GrupoAveriaRealizada.Dat", 2, 172},
    {172, "HistoGrupAverReali.Dat", 2, 173},
    {173, "HistoManttoEqui.Dat", 2, 174},
    {174, "HistoMantto.Dat", 3, 175},
    {175, "CaducaContratoPer.Dat", 2, 176},
    {176, "CaducaDesTar.Dat", 2, 177},
    {177, "CaducaTarCon.Dat", 2, 178},
    {178, "OtrasDevoRep.Dat", 2, 179},
    {179, "HistoOtrasDevoRep.Dat", 2, 180},
    {180, "Facturas.Dat", 6, 181},
  };
}

// Entries 0..118 as the fleet's; 119 BdRedConfig; 120..122 the fleet's
// 120..122; 123 GastoTarea (fleet 119); 124..167 the fleet's 123..166;
// 168 BdRedUsuarios; 169..182 the fleet's 167..180.
std::vector<TCatalogueEntry> BuildAdmin() {
  // Builds the fleet's list first if nothing has asked for it yet; BuildFleet does not call back,
  // so the two static initialisations cannot wait on each other.
  const std::vector<TCatalogueEntry>& fleet = FleetCatalogue();
  std::vector<TCatalogueEntry> admin;
  // Copies a fleet row and gives it the next free index, so the order of the calls below decides
  // the numbering. File and target version stay the fleet's, and a version raised there is raised
  // here too; the copied run position lasts until the final loop overwrites it.
  auto take = [&](int fleet_index) {
    TCatalogueEntry entry = fleet[static_cast<std::size_t>(fleet_index)];
    entry.index = static_cast<int>(admin.size());
    admin.push_back(entry);
  };
  for (int i = 0; i <= 118; ++i) take(i);
  // Rows 0..118 are in by now, so the literal index 119 matches this row's place. Run position 0
  // only fills the field until the order list is applied.
  admin.push_back({119, "BdRedConfig.Dat", 7, 0});
  for (int i = 120; i <= 122; ++i) take(i);
  // GastoTarea moves behind the three rows just taken: fleet index 119 becomes 123 here, and fleet
  // 123 then becomes 124.
  take(119);
  for (int i = 123; i <= 166; ++i) take(i);
  // 119 + 1 + 3 + 1 + 44 = 168 rows come before this one. The rows after it end up two ahead of
  // the fleet, so fleet 180 becomes 182.
  admin.push_back({168, "BdRedUsuarios.Dat", 3, 0});
  for (int i = 167; i <= 180; ++i) take(i);

  // Run order: the fleet's head, then 55..118 and 120..129, then 6, then
  // 130..141, then BdRedConfig (119), then 142..182.
  std::vector<int> order = {0,  1,  22, 43, 9,  3,  5,  13, 27, 2,  21, 35, 33, 8,  49, 19, 40, 16,
                            23, 47, 45, 20, 7,  17, 37, 38, 18, 4,  10, 11, 12, 14, 15, 24, 25, 26,
                            28, 29, 30, 31, 32, 34, 36, 39, 41, 42, 44, 46, 48, 50, 51, 52, 54, 53};
  // The 54 indices above fill positions 1..54, so index 55 lands on position 55 and this range
  // runs at its own numbers.
  for (int i = 55; i <= 118; ++i) order.push_back(i);
  // Leaving out 119 makes 120..129 run one place early, at 119..128, so Controles (6) gets 129,
  // the position it has in the fleet.
  for (int i = 120; i <= 129; ++i) order.push_back(i);
  order.push_back(6);
  for (int i = 130; i <= 141; ++i) order.push_back(i);
  // BdRedConfig runs at 142 and each index after it one later than its number, so BdRedUsuarios
  // (168) is at 169 and the last entry, 182, at 183.
  order.push_back(119);
  for (int i = 142; i <= 182; ++i) order.push_back(i);
  for (std::size_t position = 0; position < order.size(); ++position) {
    // The list holds indices in run order, so it is inverted here: the entry named at place 0 gets
    // position 1. Each index 0..182 has to stand in it exactly once; one left out would keep its
    // copied position or 0, and one named twice would keep the later place.
    admin[static_cast<std::size_t>(order[position])].run_position = static_cast<int>(position) + 1;
  }
  return admin;
}

}  // namespace

// Cuts at the last dot: "Clave.Dat" gives "Clave", and a file name without a dot is returned
// whole.
std::string TCatalogueEntry::TableName() const {
  const std::size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// Built on the first call and kept for the rest of the run, so callers may hold the reference; C++
// runs the initialisation of a local static once even when threads arrive together.
const std::vector<TCatalogueEntry>& FleetCatalogue() {
  static const std::vector<TCatalogueEntry> catalogue = BuildFleet();
  return catalogue;
}

// The first call may build the fleet's list too, through BuildAdmin.
const std::vector<TCatalogueEntry>& AdminCatalogue() {
  static const std::vector<TCatalogueEntry> catalogue = BuildAdmin();
  return catalogue;
}

const std::vector<TCatalogueEntry>& LocalCatalogue() {
  static const std::vector<TCatalogueEntry> catalogue = {
      {0, "Clave.Dat", 4, 1},
      {1, "ConfigGrid.Dat", 2, 2},
  };
  return catalogue;
}

// Returns the target version of the first entry whose file name without extension matches, so
// `table` is given as "Clave" and not as "Clave.Dat". The result is empty when the chosen
// catalogue does not hold the table.
std::optional<int> CatalogueVersion(TDatabaseKind database, std::string_view table) {
  // The administration list holds every fleet table with the fleet's version, so one search
  // answers for both programs. Any kind but Main goes to the local list, where "ConfigGrid" gives
  // 2.
  const std::vector<TCatalogueEntry>& catalogue =
      database == TDatabaseKind::Main ? AdminCatalogue() : LocalCatalogue();
  for (const TCatalogueEntry& entry : catalogue) {
    if (SameName(entry.TableName(), table)) return entry.target_version;
  }
  return std::nullopt;
}

}  // namespace schema
