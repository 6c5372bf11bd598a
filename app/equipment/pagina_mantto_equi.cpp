/*
 * Keeps a machine list and a maintenance-record list in step. Whatever may change the current
 * machine goes through equipos_ first, then its Equipo() is handed to mantto_, and Registros()
 * comes last because it reads the state both lists were left in. estado_ is shared: mantto_
 * receives it at construction and this page writes its own texts and action states to it.
 */
#include "app/equipment/pagina_mantto_equi.h"

#include "common/controles_fecha.h"
#include "platform/ini_file.h"

namespace equipos {

namespace {

const QString kSeccionManttoEqui = QStringLiteral("ManttoEqui");

}  // namespace

TPaginaManttoEqui::TPaginaManttoEqui(const calc::CalcContext& ctx, QString ini)
    : ctx_(ctx), ini_(ini), equipos_(ctx_, ini, true), mantto_(ctx_, estado_, ini, mantto::TipoManttoEquipo()),
      menu_equipos_(ctx_, equipos_, [this] {
        // The callback uses mantto_, which is declared before menu_equipos_ and so is already
        // built when the menu receives it.
        mantto_.CambiarMaestro(equipos_.Equipo());
        Registros();
      }) {
  estado_.DeclararAcciones({"AccionFiltroManttoEqui", "AccionEliminarFiltroManttoEqui", "AccionVerProxMantto",
                            "AccionPasaDatosExcel", "AccionImprimir"});
}

void TPaginaManttoEqui::Mostrar() {
  ancho_equipos_ = platform::TIniFile(ini_).ReadInteger(kSeccionManttoEqui, QStringLiteral("PnlEquipos"), 0);
  equipos_.Mostrar();
  ctx_.estado->PantallaActual = kPaginaEquipos;
  mantto_.Mostrar(equipos_.Equipo());
  Registros();
}

void TPaginaManttoEqui::Refrescar(int equipo) {
  equipos_.Refrescar(equipo);
  mantto_.CambiarMaestro(equipos_.Equipo());
  Registros();
}

void TPaginaManttoEqui::TrasEditor(int modo, int equipo) {
  Refrescar(equipo);
  // With no machine left the total stays as the refresh set it. Otherwise the sum runs over the
  // rows just reloaded, so the refresh has to come first.
  if (equipos_.Equipo() == 0) return;
  double total = 0;
  for (const mantto::TFilaMantto& f : mantto_.Filas()) total += f.Total;
  estado_.PonerTexto(QStringLiteral("LblTotalMantto"), QStringLiteral("Importe Total: ") +
                                                           common::FormatearImporte(total) +
                                                           (modo == 2 ? QStringLiteral(" ") : QString()));
}

void TPaginaManttoEqui::ElegirRegistro(int registro) {
  mantto_.MostrarDatos(registro);
  estado_.PonerTexto(QStringLiteral("LblTotalMantto"), mantto_.TextoTotal());
}

void TPaginaManttoEqui::ElegirEquipo(int codigo) {
  equipos_.ElegirEquipo(codigo);
  mantto_.CambiarMaestro(equipos_.Equipo());
  Registros();
}

bool TPaginaManttoEqui::ClickTituloEquipos(const QString& campo) {
  // An unchanged order returns before anything is reloaded, so the chosen record stays.
  if (!equipos_.ClickTitulo(campo)) return false;
  mantto_.CambiarMaestro(equipos_.Equipo());
  Registros();
  return true;
}

void TPaginaManttoEqui::Filtrar(const mantto::TFiltroMantto& filtro) {
  mantto_.AplicarFiltro(filtro);
  Registros();
}

void TPaginaManttoEqui::MoverEquipos(int ancho) {
  ancho_equipos_ = ancho;
  platform::TIniFile(ini_).WriteString(kSeccionManttoEqui, QStringLiteral("PnlEquipos"), QString::number(ancho));
}

void TPaginaManttoEqui::Registros() {
  // The machines listed, not all machines: adding needs a machine shown.
  const bool hayEquipos = !equipos_.Filas().empty();
  // This only disables. With machines listed, the action keeps whatever state it already had.
  if (!hayEquipos) estado_.HabilitarAccion(QStringLiteral("AccionAnadir"), false);
  estado_.PonerTexto(QStringLiteral("PnlNumRegEqui"), equipos_.TextoNumRegistros());
  estado_.HabilitarAccion(QStringLiteral("AccionFiltroManttoEqui"), hayEquipos);
  estado_.HabilitarAccion(QStringLiteral("AccionVerProxMantto"), hayEquipos);
  estado_.HabilitarAccion(QStringLiteral("AccionPasarDatosHisto"), hayEquipos);
  estado_.HabilitarAccion(QStringLiteral("AccionPasaDatosExcel"), hayEquipos);
  estado_.HabilitarAccion(QStringLiteral("AccionImprimir"), hayEquipos);
  // Depends on the records' filter alone, so a filter can be removed even when no machine is
  // listed.
  estado_.HabilitarAccion(QStringLiteral("AccionEliminarFiltroManttoEqui"), mantto_.Filtro().Activo());
}

}  // namespace equipos
