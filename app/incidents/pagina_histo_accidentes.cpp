/*
 * Lists the archived accidents of the current vehicle, keeps one of them as current and writes
 * both into the page state. Mostrar loads criteria, pages and layout from Config.ini and then
 * hands over to the base class, whose vehicle selection calls back into Refrescar. Refrescar fills
 * the base's rows and the full accident records side by side and ends in ElegirAccidente, which
 * sets the detail texts. Changes of filter, page and layout are written at once, so the next
 * Mostrar finds them.
 */
#include "app/incidents/pagina_histo_accidentes.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/kit/fecha_criterio.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/linea_vehiculo.h"
#include "common/controles_fecha.h"
#include "platform/ini_file.h"

namespace incidencias {

namespace {

const QString kSeccionHistoAcci = QStringLiteral("HistoAcciVehi");
// Built from kSeccionHistoAcci, so it has to stay below it: constants in one source file are
// initialised from top to bottom.
const catalogos::TClavesTamano kTamanoHistoAcci = {kSeccionHistoAcci, QStringLiteral("FormAncho"),
                                                   QStringLiteral("FormAlto"), 903, 637};

}  // namespace

TPaginaHistoAccidentes::TPaginaHistoAccidentes(const calc::CalcContext& ctx, app::lists::TPageState& estado)
    : TPaginaHistoIncidencias(ctx, TConjuntoIncidencias::Accidentes),
      estado_(estado),
      orden_(kSeccionHistoAcci, QStringLiteral("OrdenIndice"), OrdenesAccidentes()) {
  estado_.DeclararAcciones({"AccionDocEscaneadoA", "AccionDocEscaneadoR"});
}

// The settings have to be in the members before the base's Mostrar runs, because that call already
// lists the vehicles and, through the virtual Refrescar, queries the accidents with criterios_ and
// orden_.
void TPaginaHistoAccidentes::Mostrar() {
  const QString ruta = ctx_.estado->RutaConfigIni();
  {
    const platform::TIniFile ini(ruta);
    // Starts from a fresh object, so a criterion missing from the ini does not survive from an
    // earlier showing; a driver code of 0 or less adds no entry.
    TCriteriosHisto c;
    if (const int conductor = ini.ReadInteger(kSeccionHistoAcci, "Conductor", 0); conductor > 0) {
      c.Otros[kConductor] = conductor;
    }
    c.Taller = std::max(0, ini.ReadInteger(kSeccionHistoAcci, "Taller", 0));
    c.Desde = kit::LeerFechaCriterio(ini, kSeccionHistoAcci, QStringLiteral("FechaDel"));
    c.Hasta = kit::LeerFechaCriterio(ini, kSeccionHistoAcci, QStringLiteral("FechaAl"));
    criterios_ = c;
    // Values out of range are pulled to the nearest bound: a stored PagVehiPropio of 12 becomes 7,
    // and a missing Ancho reads as 0 and becomes 182.
    pagina_datos_ = std::clamp(ini.ReadInteger(kSeccionHistoAcci, "PagDatosActiva", 0), 0, 1);
    pagina_propio_ = std::clamp(ini.ReadInteger(kSeccionHistoAcci, "PagVehiPropio", 0), 0, kPaginaImportesAcci);
    pagina_contrario_ = std::clamp(ini.ReadInteger(kSeccionHistoAcci, "PagVehiContrario", 0), 0, 3);
    ancho_ = std::clamp(ini.ReadInteger(kSeccionHistoAcci, "Ancho", 0), 182, 580);
    alto_ = std::clamp(ini.ReadInteger(kSeccionHistoAcci, "Alto", 0), 275, 500);
  }
  tamano_ = catalogos::LeerTamanoVentana(ruta, kTamanoHistoAcci);
  orden_.Leer(ruta);
  TPaginaHistoIncidencias::Mostrar();
}

void TPaginaHistoAccidentes::Escribir(const QString& clave, const QString& valor) const {
  platform::TIniFile(ctx_.estado->RutaConfigIni()).WriteString(kSeccionHistoAcci, clave, valor);
}

// Called by the base after criterios_ is replaced and before the list is read again. Absent
// criteria are written too, so removing the filter overwrites the stored one.
void TPaginaHistoAccidentes::CriteriosCambiados() {
  Escribir("Conductor", QString::number(criterios_.Otro(kConductor)));
  Escribir("Taller", QString::number(criterios_.Taller));
  Escribir("FechaDel", common::TextoFecha(criterios_.Desde));
  Escribir("FechaAl", common::TextoFecha(criterios_.Hasta));
}

// Replaces the base's listing instead of extending it. filas_ must still be filled, since the
// base's deletions and Acciones decide by it; accidentes_ holds the same accidents in the same
// order with all their fields.
void TPaginaHistoAccidentes::Refrescar() {
  filas_.clear();
  accidentes_.clear();
  double total = 0;
  // A vehicle without its code would list every vehicle's accidents.
  if (vehiculo_ > 0) {
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select * Into Memory DbHistoAcciVehi from HistoAccidentes", Condicion(vehiculo_),
                       "Order By " + kit::OrdenarPor(OrdenesAccidentes(), orden_.Indice())});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      TFilaAccidente a;
      LeerFilaAccidente(q, a);
      total += a.Total;
      filas_.push_back({a.Codigo, a.CodAccidente, a.Fecha, a.SConductor, a.STaller, a.Total, {}});
      // Moved last, because the total and the short row above still read from a.
      accidentes_.push_back(std::move(a));
    }
  }
  estado_.PonerTexto("PnlNumReg", QString::number(accidentes_.size()));
  estado_.PonerTexto("PnlNumRegMatri", QString::number(Vehiculos().size()));
  estado_.PonerTexto("LblImporteTotal", kit::TextoTotal(QStringLiteral("Total: "), total, 0));
  {
    calc::TConsulta v(ctx_, calc::TBase::Principal,
                      {"Select * Into Memory DbHistoVehiAcci from HistoMatriculas", "Where Cod_Matri = :c"});
    v.Param("c").SetAsInteger(vehiculo_);
    v.Abrir();
    const QString prefijo = QStringLiteral(" Accidentes - ");
    estado_.PonerTexto("PnlInfo", v.q().IsEmpty() ? prefijo : app::lists::DescripcionVehiculo(prefijo, v.q()));
  }
  app::lists::TCriteriosDescripcion c;
  c.Taller = criterios_.Taller;
  c.Conductor = criterios_.Otro(kConductor);
  c.Desde = criterios_.Desde;
  c.Hasta = criterios_.Hasta;
  kit::PonerPistaFiltro(ctx_, estado_, QStringLiteral("GridHistoAcciVehi"), c, true, Filtrado());
  // The current accident is kept if it is still listed; otherwise the first in the grid's order
  // takes over. With 12 current and a new list of 30, 25, the choice is 30; an empty list gives 0.
  const int antes = actual_;
  ElegirAccidente(kit::FilaConCodigo(accidentes_, antes) != nullptr ? antes
                  : accidentes_.empty()                              ? 0
                                                                     : accidentes_.front().Codigo);
}

const TFilaAccidente* TPaginaHistoAccidentes::FilaActual() const {
  return kit::FilaConCodigo(accidentes_, actual_);
}

void TPaginaHistoAccidentes::ElegirAccidente(int codigo) {
  // An unlisted code counts as no accident: actual_ becomes 0, f is null, and the memos below are
  // cleared rather than left from the previous accident.
  actual_ = kit::FilaConCodigo(accidentes_, codigo) != nullptr ? codigo : 0;
  const TFilaAccidente* f = FilaActual();
  const auto texto = [f](QString TFilaAccidente::*campo) { return f ? f->*campo : QString(); };
  estado_.PonerTexto("MemoDatosConductor", texto(&TFilaAccidente::DatosConductor));
  estado_.PonerTexto("MemoDescripcion", texto(&TFilaAccidente::Descripcion));
  estado_.PonerTexto("MemoDanos", texto(&TFilaAccidente::DanosPro));
  estado_.PonerTexto("MemoDatosConduCon", texto(&TFilaAccidente::DatosConducCon));
  estado_.PonerTexto("MemoDanosCon", texto(&TFilaAccidente::DanosAje));
  estado_.PonerTexto("MemoNotas", texto(&TFilaAccidente::Observaciones));
  estado_.PonerTexto("MemoDatosVehiCon", f ? TextoVehiculoContrario(*f) : QString());
  // The archived lines hang on the accident's former code, not on the CODIGO used for selection.
  kit::PonerImportesLineas(ctx_, estado_, ImportesLineasHistoAccidente(), f ? f->CodAccidente : 0, vehiculo_,
                           criterios_.Desde, criterios_.Hasta);
  estado_.PonerTexto("LblImporteAcci", f ? common::FormatearImporte(f->Total) : QString());
  estado_.HabilitarAccion("AccionDocEscaneadoA", f != nullptr && !f->Anverso.isEmpty());
  estado_.HabilitarAccion("AccionDocEscaneadoR", f != nullptr && !f->Reverso.isEmpty());
}

void TPaginaHistoAccidentes::ClicTitulo(const QString& columna) {
  orden_.Elegir(columna, ctx_.estado->RutaConfigIni());
  Refrescar();
}

// The page is stored as given; the 0..1 range is applied when Mostrar reads it back.
void TPaginaHistoAccidentes::CambiarPaginaDatos(int pagina) {
  pagina_datos_ = pagina;
  Escribir("PagDatosActiva", QString::number(pagina));
}

void TPaginaHistoAccidentes::CambiarPaginaPropio(int pagina) {
  pagina_propio_ = pagina;
  Escribir("PagVehiPropio", QString::number(pagina));
}

void TPaginaHistoAccidentes::CambiarPaginaContrario(int pagina) {
  pagina_contrario_ = pagina;
  Escribir("PagVehiContrario", QString::number(pagina));
}

void TPaginaHistoAccidentes::CambiarTamano(const catalogos::TTamanoVentana& tamano) {
  tamano_ = tamano;
  catalogos::GuardarTamanoVentana(ctx_.estado->RutaConfigIni(), kTamanoHistoAcci, tamano);
}

void TPaginaHistoAccidentes::CambiarAnchoVehiculos(int ancho) {
  ancho_ = ancho;
  Escribir("Ancho", QString::number(ancho));
}

void TPaginaHistoAccidentes::CambiarAltoDatos(int alto) {
  alto_ = alto;
  Escribir("Alto", QString::number(alto));
}

QString TPaginaHistoAccidentes::Documento(bool anverso) const {
  const TFilaAccidente* f = FilaActual();
  return FicheroExistente(f ? (anverso ? f->Anverso : f->Reverso) : QString());
}

// The slot is checked before indexing; a slot out of range or no current accident gives an empty
// text without looking for a file.
QString TPaginaHistoAccidentes::Imagen(int ranura) const {
  const TFilaAccidente* f = FilaActual();
  return f && ranura >= 0 && ranura < kImagenesAccidente ? ImagenMostrada(f->Imagenes[ranura], ctx_.estado->RutaImagenes())
                                                         : QString();
}

}  // namespace incidencias
