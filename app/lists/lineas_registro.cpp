/*
 * Fixed descriptions of the lines that hang from each kind of record, for vehicles and equipment,
 * current and history. Each Lineas function gives a list of names, the record's code field, the
 * Matricula or Cod_Equipo field, two flags, three names picked out of that list for hours, parts
 * and external repairs, and a pointer to a label set. The Etiquetas functions build those sets
 * from the shared arrays above them. Everything is made on first call and kept for the whole
 * program, so the references and pointers stay valid.
 */
#include "app/lists/lineas_registro.h"
#include "app/lists/texto_q.h"

namespace app::lists {

namespace {

// Seven of the eleven labels are fixed; the four arguments fill positions 6, 7, 9 and 10, counted
// from 0. Position 8, LblBImpoMatTExt, lies between them and is the same for all callers, so the
// order must be kept.
std::array<QString, 11> Externos(const char* impoMat, const char* dctoMat, const char* impuMat, const char* totMat) {
  return {Q("LblHorasTExt"), Q("LblImporteTExt"), Q("LblDesctoTExt"), Q("LblBImpoTExt"), Q("LblImpuTExt"),
          Q("LblTotTExt"),   Q(impoMat),          Q(dctoMat),         Q("LblBImpoMatTExt"), Q(impuMat),
          Q(totMat)};
}

// Built at program start, as are the arrays below; the Etiquetas functions read them, so they must
// not be called from another unit's static initialisation.
const std::array<QString, 11> kExternosVehiculo =
    Externos("LblImpoMatExt", "LblDesctoMatExt", "LblImpuMatExt", "LblTotMatExt");
// Equipment labels end in "MatTExt" where the vehicle ones end in "MatExt", and shorten Descto to
// Dcto.
const std::array<QString, 11> kExternosEquipo =
    Externos("LblImpoMatTExt", "LblDctoMatTExt", "LblImpuMatTExt", "LblTotMatTExt");
const std::array<QString, 5> kMaterialesBImpo = {Q("LblImporteMat"), Q("LblDesctoMat"), Q("LblBImpoMat"),
                                                 Q("LblImpuMat"), Q("LblTotMat")};
// Differs from the previous array in the third label alone: LblBaseImpoMat instead of LblBImpoMat.
const std::array<QString, 5> kMaterialesBaseImpo = {Q("LblImporteMat"), Q("LblDesctoMat"), Q("LblBaseImpoMat"),
                                                    Q("LblImpuMat"), Q("LblTotMat")};
const std::array<QString, 6> kManoObraAveriasEqui = {Q("LblHorasMob"),    Q("LblImpoMob"), Q("LblDesctoMob"),
                                                     Q("LblBaseImpoMob"), Q("LblImpuMob"), Q("LblTotalMob")};

}  // namespace

// Also serves the maintenance history, whose entry points at this same object.
const TEtiquetasLineas& EtiquetasMantenimiento() {
  static const TEtiquetasLineas e{{Q("LblTotalHoras"), Q("LblImporte"), Q("LblDcto"), Q("LblBaseImpo"),
                                   Q("LblImpuestos"), Q("LblTotal")},
                                  kMaterialesBaseImpo,
                                  kExternosVehiculo};
  return e;
}

// Shared by faults and accidents, current and history, so a label changed here changes for all
// four.
const TEtiquetasLineas& EtiquetasAverias() {
  static const TEtiquetasLineas e{{Q("LblHorasMob"), Q("LblImporteMob"), Q("LblDesctoMob"), Q("LblBImpoMob"),
                                   Q("LblImpuMob"), Q("LblTotalMob")},
                                  kMaterialesBImpo,
                                  kExternosVehiculo};
  return e;
}

const TEtiquetasLineas& EtiquetasAveriasEqui() {
  static const TEtiquetasLineas e{kManoObraAveriasEqui, kMaterialesBImpo, kExternosEquipo};
  return e;
}

// Labour labels mix the two styles: LblImporteMob as for vehicle faults, but LblBaseImpoMob and
// LblImpuestosMob.
const TEtiquetasLineas& EtiquetasManttoEqui() {
  static const TEtiquetasLineas e{{Q("LblHorasMob"), Q("LblImporteMob"), Q("LblDesctoMob"), Q("LblBaseImpoMob"),
                                   Q("LblImpuestosMob"), Q("LblTotalMob")},
                                  kMaterialesBaseImpo,
                                  kExternosEquipo};
  return e;
}

// Cannot reuse kExternosEquipo because one name is spelt differently here, LblImpuMatText; the
// labour and materials labels are those of EtiquetasAveriasEqui.
const TEtiquetasLineas& EtiquetasHistoAverEqui() {
  static const TEtiquetasLineas e{kManoObraAveriasEqui, kMaterialesBImpo,
                                  Externos("LblImpoMatTExt", "LblDctoMatTExt", "LblImpuMatText", "LblTotMatTExt")};
  return e;
}

// The three names after the flags must repeat entries of the list: HorasRepMantto, RepuMantto and
// RepExternaMantto are its first, second and fifth.
const TLineasRegistro& LineasMantenimiento() {
  static const TLineasRegistro l{
      {"HorasRepMantto", "RepuMantto", "TareasManttoRealizadas", "OtrasTarManttoReali", "RepExternaMantto"},
      "Cod_Mantto", "Matricula", false, false, "HorasRepMantto", "RepuMantto", "RepExternaMantto",
      &EtiquetasMantenimiento()};
  return l;
}

const TLineasRegistro& LineasAverias() {
  static const TLineasRegistro l{{"HorasRepAver", "RepuAverias", "RepExterna", "GrupoAveriaRealizada"},
                                 "Cod_Averia", "Matricula", false, false, "HorasRepAver", "RepuAverias",
                                 "RepExterna", &EtiquetasAverias()};
  return l;
}

// Has no fault group or task entry, and sets the second flag, which is otherwise set just for the
// accident history.
const TLineasRegistro& LineasAccidentes() {
  static const TLineasRegistro l{{"HorasRepAccidentes", "RepuAccidentes", "RepExternaAcci"},
                                 "Cod_Accidente", "Matricula", false, true, "HorasRepAccidentes",
                                 "RepuAccidentes", "RepExternaAcci", &EtiquetasAverias()};
  return l;
}

// GrupoAveriaRealizada is also in the vehicle list; here it goes with Cod_Equipo instead of
// Matricula.
const TLineasRegistro& LineasAveriasEqui() {
  static const TLineasRegistro l{{"HorRepAverEqui", "RepuAveriasEqui", "RepExternaEqui", "GrupoAveriaRealizada"},
                                 "Cod_Averia", "Cod_Equipo", false, false, "HorRepAverEqui", "RepuAveriasEqui",
                                 "RepExternaEqui", &EtiquetasAveriasEqui()};
  return l;
}

const TLineasRegistro& LineasManttoEqui() {
  static const TLineasRegistro l{
      {"HorRepManttoEqui", "RepuManttoEqui", "RepExtManttoEqui", "TareasMttoEquiRealizadas", "OtrasTarMttoEquiReali"},
      "Cod_Mantto", "Cod_Equipo", false, false, "HorRepManttoEqui", "RepuManttoEqui", "RepExtManttoEqui",
      &EtiquetasManttoEqui()};
  return l;
}

// The tasks come first here and the hours third, unlike the current maintenance list, so entries
// of the two lists cannot be paired by position.
const TLineasRegistro& LineasHistoMantto() {
  static const TLineasRegistro l{{"HistoTareasManttoReali", "HistoOtrasTarManReali", "HistoHorRepMantto",
                                  "HistoRepuMantto", "HistoRepExtMantto"},
                                 "Cod_Mantto", "Matricula", true, false, "HistoHorRepMantto", "HistoRepuMantto",
                                 "HistoRepExtMantto", &EtiquetasMantenimiento()};
  return l;
}

const TLineasRegistro& LineasHistoAverias() {
  static const TLineasRegistro l{{"HistoGrupAverReali", "HistoHorRepAver", "HistoRepuAver", "HistoRepExterna"},
                                 "Cod_Averia", "Matricula", false, false, "HistoHorRepAver", "HistoRepuAver",
                                 "HistoRepExterna", &EtiquetasAverias()};
  return l;
}

const TLineasRegistro& LineasHistoAccidentes() {
  static const TLineasRegistro l{{"HistoHorRepAcci", "HistoRepuAcci", "HistoRepExtAcci"},
                                 "Cod_Accidente", "Matricula", false, true, "HistoHorRepAcci", "HistoRepuAcci",
                                 "HistoRepExtAcci", &EtiquetasAverias()};
  return l;
}

// Sets the first flag, as the vehicle maintenance history does.
const TLineasRegistro& LineasHistoManttoEqui() {
  static const TLineasRegistro l{{"HistoHorRepMttoEqui", "HistoRepuMttoEqui", "HistoRepExtManttoEqui",
                                  "HistoTarMttoEquiReali", "HistoOtrasTarMttoEquiReali"},
                                 "Cod_Mantto", "Cod_Equipo", true, false, "HistoHorRepMttoEqui",
                                 "HistoRepuMttoEqui", "HistoRepExtManttoEqui", &EtiquetasManttoEqui()};
  return l;
}

// The same five names as LineasHistoManttoEqui with the tasks moved to the front and the first
// flag off; a name changed in one has to change in the other.
const TLineasRegistro& LineasHistoManttoEquiActual() {
  static const TLineasRegistro l{{"HistoTarMttoEquiReali", "HistoOtrasTarMttoEquiReali", "HistoHorRepMttoEqui",
                                  "HistoRepuMttoEqui", "HistoRepExtManttoEqui"},
                                 "Cod_Mantto", "Cod_Equipo", false, false, "HistoHorRepMttoEqui",
                                 "HistoRepuMttoEqui", "HistoRepExtManttoEqui", &EtiquetasManttoEqui()};
  return l;
}

// Shares HistoGrupAverReali with the vehicle fault history but is keyed by Cod_Equipo, and is the
// one entry that uses EtiquetasHistoAverEqui.
const TLineasRegistro& LineasHistoAverEqui() {
  static const TLineasRegistro l{{"HistoGrupAverReali", "HistoHorAverEqui", "HistoRepuAverEqui", "HistoRepExtEqui"},
                                 "Cod_Averia", "Cod_Equipo", false, false, "HistoHorAverEqui", "HistoRepuAverEqui",
                                 "HistoRepExtEqui", &EtiquetasHistoAverEqui()};
  return l;
}

}  // namespace app::lists
