/*
 * Builds the ordered table of levels that the ladder walks. Three hand-kept lists say which
 * numbers only stamp, which have a fix and which of those leave the progress bar still;
 * CrearNiveles merges them, with the source table names, into one TNivel per number. Niveles keeps
 * the result for the life of the program, BuscarNivel looks a number up in it, and NivelAplicable
 * decides from the stored level whether a number is due. A new fix needs its header, its entry in
 * kArreglos and, past 278, a higher kNivelMaximo.
 */
#include <algorithm>
#include <array>
#include <vector>

#include "app/migration/division_ruedas.h"
#include "app/migration/niveles_003_024.h"
#include "app/migration/niveles_025_049.h"
#include "app/migration/escalera_datos.h"
#include "app/migration/niveles_051_076.h"
#include "app/migration/niveles_055_082.h"
#include "app/migration/niveles_079_101.h"
#include "app/migration/niveles_102_125.h"
#include "app/migration/niveles_127_141.h"
#include "app/migration/niveles_143_153.h"
#include "app/migration/niveles_154_165.h"
#include "app/migration/niveles_167_180.h"
#include "app/migration/niveles_182_192.h"
#include "app/migration/niveles_193_209.h"
#include "app/migration/niveles_210_222.h"
#include "app/migration/niveles_223_233.h"
#include "app/migration/niveles_250_253.h"
#include "app/migration/niveles_accidentes.h"
#include "app/migration/niveles_almacen.h"
#include "app/migration/niveles_equipos.h"
#include "app/migration/niveles_fuentes_antiguas.h"
#include "app/migration/niveles_lecturas.h"
#include "app/migration/niveles_mantto.h"
#include "app/migration/niveles_mantto_mob.h"
#include "app/migration/niveles_personal.h"
#include "app/migration/niveles_revisiones.h"
#include "app/migration/niveles_ruedas.h"
#include "app/migration/niveles_rutas.h"
#include "app/migration/niveles_stock.h"
#include "app/migration/niveles_totales.h"
#include "app/migration/niveles_vehiculos.h"
#include "app/migration/rutinas_vehiculos.h"

namespace migracion {
namespace {

// Levels that change no data and only stamp their number.
constexpr std::array kSoloSello{7,   11,  12,  14,  15,  21,  31,  32,  33,  39,  43,  45,  48,  50,
                                54,  58,  59,  66,  71,  72,  74,  77,  78,  81,  84,  87,  88,  96,
                                97,  98,  106, 115, 116, 117, 129, 132, 135, 142, 144, 145, 146, 162,
                                166, 179, 181, 202, 206, 220, 221, 223, 225, 226, 229, 236, 263, 269};
// Levels whose fix is one call of a shared routine (the bar does not move).
constexpr std::array kLlamada{25, 26, 27, 89, 126, 216};

// Ties a level number to the function that does its work. CrearNiveles searches by number, so the
// entries need not be sorted, and 103 can stand before 82; with two entries for one number the
// first would win. One function may serve two levels: MatriculaCaducaControles runs at 94 and 107,
// EmpresaHojasRuta at 83 and 122, RecorridoRutas at 119 and 255. Changing such a function changes
// both levels, and it must bear being run again on data it has already treated.
struct TArreglo {
  int numero;
  void (*arreglo)(TNivelEnCurso&);
};
// The fixes this version carries.
constexpr std::array kArreglos{TArreglo{3, &MedidaRuedas}, TArreglo{4, &EstadoAveriasCerradas},
                               TArreglo{5, &IntervalosSinTarea}, TArreglo{6, &ProxManttoAntiguo},
                               TArreglo{8, &RuedasRetiradasAlHistorico}, TArreglo{9, &PlatasYLineasAverias},
                               TArreglo{10, &VehiculoEquipoSalidas}, TArreglo{13, &LineasAveriasDeSalidas},
                               TArreglo{16, &PedidosDeRecepciones}, TArreglo{17, &ArticuloProveedorPedidos},
                               TArreglo{18, &ArticuloRecepciones}, TArreglo{19, &ArticuloSalidas},
                               TArreglo{20, &VehiculoHistoControles}, TArreglo{22, &ArticuloFamiliaLineas},
                               TArreglo{23, &UnidadTipoSalidasCombus}, TArreglo{24, &TipoVehiculoIntervalos},
                               TArreglo{25, &StockMinimoSinMinimo}, TArreglo{26, &RellenarEmpreServ},
                               TArreglo{27, &VehiculoHistoRuedas}, TArreglo{28, &EquipoDatosEpi},
                               TArreglo{29, &EstadoVehiculoVacio}, TArreglo{30, &RemolqueKmRemolques},
                               TArreglo{34, &VaciarIntervalosMantto}, TArreglo{35, &IntervalosPorVehiculo},
                               TArreglo{36, &MatriculaTotalAverias}, TArreglo{37, &RepExternaAverias},
                               TArreglo{38, &HorasTrabajoEquipos}, TArreglo{40, &TipoMatriculaSalidasCombus},
                               TArreglo{41, &HorasAveriasSinAveria}, TArreglo{42, &FamiliaSalidas},
                               TArreglo{44, &TextoFamiliaSalidas}, TArreglo{46, &FamiliaPrecioImpuestoSalidas},
                               TArreglo{47, &CombustiblesPorVehiculo}, TArreglo{49, &PrimerCombustible},
                               TArreglo{55, &ImpuestoRepuOtrosServ}, TArreglo{61, &ImpuestoAnioFamiliaPedidos},
                               TArreglo{62, &RecepcionesDeLineasPedido}, TArreglo{63, &DatosTecAMatriculas},
                               TArreglo{65, &OperariosAConductores}, TArreglo{103, &SalidasCombusEquiAntiguas},
                               TArreglo{82, &PropietariosDeVehiculos}, TArreglo{99, &ManoObraMantenimiento},
                               TArreglo{105, &MaterialMantenimiento}, TArreglo{131, &ManoObraMaterialMantenimiento},
                               TArreglo{160, &RevisionesAMantenimiento}, TArreglo{190, &ExtrasAMantenimiento},
                               TArreglo{191, &OtrosServiciosAMantenimiento},
                               TArreglo{123, &CaducidadPermisoConducir}, TArreglo{130, &EstadoVehiculoEquipos},
                               TArreglo{151, &LineasAccidentes},
                               TArreglo{51, &OrdenCombusVehiculos}, TArreglo{52, &OrdenPrimeraLineaCombus},
                               TArreglo{53, &MaterialRuedas}, TArreglo{56, &PrecioMaterialRuedas},
                               TArreglo{57, &MedidaArticulos},
                               TArreglo{60, &PedidoLineasPedido}, TArreglo{76, &LineasCombusEquipos}, TArreglo{64, &PrimeraLineaCombus},
                               TArreglo{67, &DotacionSinVehiculo}, TArreglo{68, &CodigoTareaProxMantto},
                               TArreglo{69, &TareasRealizadas}, TArreglo{70, &EstadoRemolques},
                               TArreglo{73, &OrdenPrimeraLineaCombusEqui}, TArreglo{75, &MarcaModeloSalidasCombus},
                               TArreglo{79, &CombustibleSalidasCombus}, TArreglo{89, &CopiarFechaAltaMatricula},
                               TArreglo{93, &RutaImagenesAccidentes}, TArreglo{112, &EstadoEmpresaQMantto},
                               TArreglo{126, &RecodificarEstadoVehiculos}, TArreglo{80, &MatriculaUnidadControles},
                               TArreglo{83, &EmpresaHojasRuta}, TArreglo{85, &LineasSinLecturaAnterior},
                               TArreglo{86, &ProveedorSalidas}, TArreglo{90, &EquipoAveriasEquipos},
                               TArreglo{91, &EquipoRepuAveriasEqui}, TArreglo{92, &EquipoControlesEquipos},
                               TArreglo{94, &MatriculaCaducaControles}, TArreglo{95, &RutaDocumentos},
                               TArreglo{100, &DescuentoImpuestoEntradas}, TArreglo{101, &DineroSalidasPorcentajes},
                               TArreglo{102, &DatosSalidasCombus}, TArreglo{104, &TotalEntradasCombus},
                               TArreglo{107, &MatriculaCaducaControles}, TArreglo{108, &EmpreServDatosControles},
                               TArreglo{109, &MarcaModelos}, TArreglo{110, &MatriculaTallerMantenimiento},
                               TArreglo{111, &EmpresasVehiculoControles}, TArreglo{113, &EmpresaEstadoDatosControles},
                               TArreglo{114, &EmpresaEstadoCaducaControles}, TArreglo{118, &EstadoRutasPorMatricula},
                               TArreglo{119, &RecorridoRutas}, TArreglo{120, &VehiculoHistoRutas},
                               TArreglo{121, &ConductorEmpresaHistoRutas}, TArreglo{122, &EmpresaHojasRuta},
                               TArreglo{124, &DatosTipoControl}, TArreglo{125, &TiempoHojasRuta},
                               TArreglo{127, &EstadoVehiculoQMantto}, TArreglo{128, &EstadoVehiculoCaducaControles},
                               TArreglo{133, &EmpresaAverias}, TArreglo{134, &EstadoVehiculoRutas},
                               TArreglo{136, &VehiculoAccidentes}, TArreglo{137, &UnidadVehiculoEquipos},
                               TArreglo{138, &MedidaEntradasCombus}, TArreglo{139, &MatriculaDatosControles},
                               TArreglo{140, &PersonaEpiEmitidos}, TArreglo{141, &PersonaHistoEpi},
                               TArreglo{143, &FamiliaRepuAverias}, TArreglo{147, &ConductorAccidentes},
                               TArreglo{148, &TotalesMantenimiento}, TArreglo{149, &VehiculoMantenimiento},
                               TArreglo{150, &VehiculoRepuAccidentes}, TArreglo{152, &NumerarPosiciones},
                               TArreglo{153, &RuedasNuevoFormato},
                               TArreglo{154, &EmpresaRuedas}, TArreglo{155, &HistoricoRuedas},
                               TArreglo{156, &DineroLineasRuedas}, TArreglo{157, &EmpresaHistoRuedas},
                               TArreglo{158, &EstadoRuedas}, TArreglo{159, &EmpresaMantenimiento},
                               TArreglo{161, &NombreDepositos}, TArreglo{163, &EntradasDepositos},
                               TArreglo{164, &ImporteSalidasCombus}, TArreglo{165, &DepositoSalidasCombus},
                               TArreglo{167, &ProxManttoEquiposHistorial}, TArreglo{168, &LineasManoObraManttoEqui},
                               TArreglo{169, &EquipoRepuManttoEqui}, TArreglo{170, &EstadoPendienteAveriasEqui},
                               TArreglo{171, &EquipoAveriasEqui}, TArreglo{172, &DepositosCombusEqui},
                               TArreglo{173, &TextoCombusPropioEqui}, TArreglo{174, &EmpresaControlesEqui},
                               TArreglo{175, &HorasTrabajosEqui}, TArreglo{176, &HistoVehiculosMantto},
                               TArreglo{177, &EstadoNumericoAverias}, TArreglo{178, &DepositosPropiosCombustible},
                               TArreglo{180, &DepositosPropiosHistoCombustible},
                               TArreglo{182, &EstadoVehiculoRutas}, TArreglo{183, &NombreTallerAverias},
                               TArreglo{184, &HistoVehiculosRutas}, TArreglo{185, &HistoCombustiblesVehiculos},
                               TArreglo{186, &ItinerariosTarifas}, TArreglo{187, &DineroPlazoControles},
                               TArreglo{188, &CaducadoAvisosControles}, TArreglo{189, &ManoObraRepExterna},
                               TArreglo{192, &RecorridoKilometros},
                               TArreglo{193, &DineroArticulos}, TArreglo{194, &RepuestosVehiculos},
                               TArreglo{195, &DineroEntradas}, TArreglo{196, &DineroSalidas},
                               TArreglo{197, &IntervalosEquipos}, TArreglo{198, &EstadoQManttoEqui},
                               TArreglo{199, &EquipoSalidasCombus}, TArreglo{200, &EquiposDotacionEpi},
                               TArreglo{201, &MedidasEntradasCombus}, TArreglo{203, &SalidasCombusRutas},
                               TArreglo{204, &SalidasCombusEquipos}, TArreglo{205, &SituacionPersonas},
                               TArreglo{207, &MatriculaMultas}, TArreglo{208, &PlazoControlesEquipos},
                               TArreglo{209, &VehiculoCaducaControlesEqui},
                               TArreglo{210, &SurtidoresExternos}, TArreglo{211, &FamiliaEntradas},
                               TArreglo{212, &MedidaEntradasCombus}, TArreglo{213, &TotalesHistoControles},
                               TArreglo{214, &ImportesLineasAverias}, TArreglo{215, &TotalesRuedasAccidentes},
                               TArreglo{216, &MigrarRuedas},
                               TArreglo{217, &TotalesHistoControles}, TArreglo{218, &ImportesDatosControles},
                               TArreglo{219, &DotacionDatosEpi}, TArreglo{222, &DiasTallerAverias},
                               TArreglo{224, &HorasRuedasKm}, TArreglo{227, &RecorridoHistoKm},
                               TArreglo{228, &PersonaDatosEpi}, TArreglo{230, &EnlaceCombusRuta},
                               TArreglo{231, &IngresosSinItinerarios}, TArreglo{232, &DineroRegularizaciones},
                               TArreglo{233, &ImportesManttoAverias}, TArreglo{250, &HerramientasDotacion},
                               TArreglo{253, &KmRemolquesAlHistorico}, TArreglo{235, &LecturasCombustible},
                               TArreglo{241, &StockRepuMantto},
                               TArreglo{234, &DineroHistoricos}, TArreglo{237, &ArticuloEntradas},
                               TArreglo{238, &TotalesAveriasEquipos}, TArreglo{239, &ModoControlMantto},
                               TArreglo{240, &EstadosTallerBaja}, TArreglo{242, &VehiculoCaducaControles},
                               TArreglo{243, &VehiculoDatosControles}, TArreglo{244, &PersonaEpi},
                               TArreglo{245, &HistoAveriasSinTotal}, TArreglo{246, &NombreOperarios},
                               TArreglo{247, &VehiculoIntervalos}, TArreglo{248, &EquipoSalidas},
                               TArreglo{249, &EquipoHistoSalidas}, TArreglo{251, &VehiculoIntervalos},
                               TArreglo{254, &DistanciasCombustible}, TArreglo{261, &RecalcularCombustible},
                               TArreglo{257, &TotalCombustibleSinDescuento}, TArreglo{258, &NombreArticuloRepuMantto},
                               TArreglo{260, &GruposAveriasRealizados}, TArreglo{262, &NombreArticuloStockRepuMantto},
                               TArreglo{265, &TotalesManttoEquipos}, TArreglo{266, &EstadoAveriasEquipos},
                               TArreglo{267, &GruposHistoAveriasEquipos}, TArreglo{273, &CodigoHistoAverias},
                               TArreglo{274, &LineasHistoCombustible}, TArreglo{275, &ParcialesFacturas},
                               TArreglo{277, &NombresDepositos}, TArreglo{278, &TiposOtrasDevoluciones},
                               TArreglo{252, &PosicionesRuedas}, TArreglo{255, &RecorridoRutas},
                               TArreglo{259, &AplicadoIntervalos}, TArreglo{264, &ManttoSinVehiculo},
                               TArreglo{268, &NombreReceptores},
                               TArreglo{270, &ResultadoRutas}, TArreglo{271, &CargoDatosEpi},
                               TArreglo{272, &CargoCaducaEpi}, TArreglo{276, &ArticuloHistoRepuMantto}};

// The tables levels move rows out of (older versions had them).
struct TFuente {
  // Has to be a number that CrearNiveles makes a level for; an entry for 256 would match nothing.
  int numero;
  // Copied into TNivel as a bare pointer, so it has to be a string literal or something else that
  // lives as long as the program.
  const char* tabla;
};
// Ejecutar looks at the table name when a level is Pendiente: with the table present the run stops
// before the level, and without it the level is stamped and the run goes on. A level that has a
// fix goes straight to EjecutarNivel, whatever the name says.
constexpr std::array kFuentes{TFuente{65, "Operarios"}, TFuente{103, "SaleCombusEqui"}};

// Decides the class of each number in a fixed order: stamp-only first, then the search for a fix,
// then the choice between Datos and Llamada. Numbers 3 to 278 make 276, less 256, so the list has
// 275 levels. They are appended in ascending order, which Ejecutar relies on: it leaves its loop
// at the first number above its limit, and a higher number stamped early would make the lower ones
// after it not applicable.
std::vector<TNivel> CrearNiveles() {
  std::vector<TNivel> niveles;
  for (int n = 3; n <= kNivelMaximo; ++n) {
    // No TNivel is made for 256, so nothing stamps it: from 255 the ladder goes straight to 257,
    // which is due because 255 < 257.
    if (n == 256) continue;
    // Generic so that one test serves both lists, which are arrays of different lengths and hence
    // of different types.
    const auto es = [n](const auto& lista) { return std::find(lista.begin(), lista.end(), n) != lista.end(); };
    // Tested before the fixes, so a number put in both lists would only be stamped and its
    // function would not run. To give such a level a fix, take its number out of kSoloSello as
    // well.
    if (es(kSoloSello)) {
      // The null fix is what makes EjecutarNivel skip the work and go straight to the stamp.
      niveles.push_back({n, TClaseNivel::SoloSello, nullptr});
      continue;
    }
    const auto arreglo = std::find_if(kArreglos.begin(), kArreglos.end(), [n](const TArreglo& a) { return a.numero == n; });
    // The search gives end() when no entry has this number, so this test has to come before the
    // iterator is read.
    if (arreglo == kArreglos.end()) {
      // A number in neither list is not an error here: it becomes Pendiente, and the ladder stops
      // before it instead of stamping past it. Raising kNivelMaximo to 279 without an entry for
      // 279 would thus end the run after 278.
      niveles.push_back({n, TClaseNivel::Pendiente, nullptr});
    } else {
      // In the ladder this choice decides just the progress bar: EjecutarNivel moves it after
      // Datos and leaves it after Llamada. Level 28 has a fix and is not in kLlamada, so it is
      // Datos; level 216 is listed and is Llamada, though its fix runs in the same way. A number
      // in kLlamada with no fix has already become Pendiente above.
      niveles.push_back({n, es(kLlamada) ? TClaseNivel::Llamada : TClaseNivel::Datos, arreglo->arreglo});
    }
  }
  // Matched by number and not by position, because the gap at 256 shifts the list: level 257 sits
  // at index 253, not 254. Levels without an entry keep the null fuente that TNivel starts with.
  for (TNivel& nivel : niveles)
    for (const TFuente& fuente : kFuentes)
      if (fuente.numero == nivel.numero) nivel.fuente = fuente.tabla;
  return niveles;
}

}  // namespace

std::span<const TNivel> Niveles() {
  // Built on the first call and then kept, constant, until the program ends. The span returned
  // here and the pointers BuscarNivel hands out refer into this vector, so without static they
  // would dangle. C++ runs the initialisation of a local static once, even if several threads
  // arrive together.
  static const std::vector<TNivel> niveles = CrearNiveles();
  return niveles;
}

// Searches the list in order and returns a pointer into it, which the caller must not delete. The
// result is null for a number without a level, such as 2, 256 or 279, so test it before use.
const TNivel* BuscarNivel(int numero) {
  for (const TNivel& nivel : Niveles())
    if (nivel.numero == numero) return &nivel;
  return nullptr;
}

// The usual rule compares with <, so gaps in the numbering do no harm and a level already stamped
// is not run again. Level 252 is the exception: with 251 stored it is passed over and 253 is the
// next one due; with 252 stored it runs, stamps 252 once more, and 253 is then due because 252 <
// 253. From a stored 253 upwards it is not applicable.
bool NivelAplicable(int numero, int almacenado) { return numero == 252 ? almacenado == 252 : almacenado < numero; }

}  // namespace migracion
