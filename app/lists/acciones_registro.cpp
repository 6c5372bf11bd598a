/*
 * Switches a page's actions on or off, and sets some of their hints, from counts and flags the
 * caller has already gathered. The functions that take a page return at once when it is null and
 * otherwise write straight into its TPageState. Some action names are set by more than one
 * function: AccionRenovar follows the record count in one and a renovar flag in two others, so
 * their order matters when they are applied to the same page. DentroPlazoAviso stands apart and
 * just compares dates.
 */
#include "app/lists/acciones_registro.h"

#include <QStringList>

#include "app/lists/estado_pagina.h"
#include "app/lists/texto_q.h"
#include "common/util_sistema.h"

namespace app::lists {

namespace {

void Habilitar(TPageState& p, const QStringList& nombres, bool enabled) {
  for (const QString& nombre : nombres) p.HabilitarAccion(nombre, enabled);
}

}  // namespace

void ActivarAccionesRegistro(TPageState* pagina, const TConteosRegistro& c, bool almacenRepu,
                             const TImagenesPresentes& imagenes) {
  if (pagina == nullptr) return;
  TPageState& p = *pagina;
  // Zero and negative counts differ below: tests with >= 0 still allow adding to an empty list,
  // while a negative count turns adding off. With M 3 and R 0, AccionAnadir is on and AccionEditar
  // off; with R -1 both are off.
  const long long M = c.Maestros, R = c.Registros, H = c.Historia;
  struct Primera {
    const char* nombre;
    bool enabled;
    const char* hint;
  };
  // These four actions also get a hint, so they are kept apart from the plain name lists further
  // down.
  const Primera primeras[] = {{"AccionAnadir", M > 0 && R >= 0, "Añadir Registro"},
                              {"AccionEditar", R > 0, "Editar Registro"},
                              {"AccionEliminar", R > 0, "Eliminar Registro"},
                              {"AccionBuscarMatri", M > 0, "Buscar Registro"}};
  for (const Primera& a : primeras) {
    const QString nombre = Q(a.nombre);
    // Skipping actions the page lacks also keeps ShowHint untouched on a page that has none of the
    // four.
    if (!p.TieneAccion(nombre)) continue;
    p.HabilitarAccion(nombre, a.enabled);
    p.PonerHintAccion(nombre, Q(a.hint));
    p.ShowHint = true;
  }
  Habilitar(p,
            {"AccionEditarMatri", "AccionEliminarMatri", "AccionBuscaMatricula", "AccionRepiteBuscar",
             "AccionIntervalos", "AccionOrdenarMatri", "AccionEditaEquipo", "AccionEliminaEquipo",
             "AccionImprimirEquipos"},
            M > 0);
  // An empty register passes, so that its first vehicle or equipment can be added, although the
  // group above needs at least one.
  Habilitar(p, {"AccionAnadirMatri", "AccionAnadeEquipo"}, M >= 0);
  // The same condition as AccionAnadir: a vehicle must exist, but it may have no records yet.
  Habilitar(p, {"AccionAnadirKm"}, M > 0 && R >= 0);
  Habilitar(p,
            {"AccionImpriVehiSeleccionado", "AccionIntervalosMantto", "AccionDotacion", "AccionImprimeActual",
             "AccionEliminarTodas", "AccionSustituirNeu", "AccionOrdenar", "AccionRecursos", "AccionDocumentos",
             "AccionRenovar", "AccionImprimirVehiSeleccionado", "AccionBaja", "AccionIntervalosEqui",
             "AccionPasaMantoHisto", "BtnAmpliarImagen", "BtnFin"},
            R > 0);
  // Unlike the adding actions above, these do not look at the master count.
  Habilitar(p, {"AccionHistoRuedas", "AccionAnadirFactura"}, R >= 0);
  Habilitar(p, {"AccionPasaDatosHisto", "AccionEliminarHistoAcci"}, H > 0);
  // One flag serves the filter removal action of every kind of page listed here, so a new kind
  // needs its name added to this list.
  Habilitar(p,
            {"AccionEliminarFiltroMultas", "AccionEliminarFiltroMantto", "AccionEliminarFiltroAverVehi",
             "AccionEliminarFiltroRuedas", "AccionEliminarFiltroHistoCombus", "AccionEliminarFiltroKmVehi",
             "AccionEliminarFiltroHorasVehi", "AccionEliminarFiltroHisto", "AccionEliminarFiltroRutas",
             "AccionEliminarFiltroAcci", "AccionEliminarFiltroControles", "AccionEliminarFiltroHistoAcci"},
            c.Filtrado);
  p.HabilitarAccion(Q("AccionDocEscaneadoA"), !c.DocAnverso.isEmpty());
  p.HabilitarAccion(Q("AccionDocEscaneadoR"), !c.DocReverso.isEmpty());
  p.HabilitarAccion(Q("AccionDocAsociados"), !c.CarpetaDoc.isEmpty());
  p.HabilitarAccion(Q("AccionMaterialesEmpleados"), almacenRepu);
  // Action names count from 1 and the array from 0: imagenes[0] governs AccionAmpliarImagen1 and
  // imagenes[3] governs AccionAmpliarImagen4.
  for (int k = 0; k < 4; ++k)
    p.HabilitarAccion(QStringLiteral("AccionAmpliarImagen%1").arg(k + 1), imagenes[static_cast<std::size_t>(k)]);
}

void ActivarAccionesHistoControles(TPageState* pagina, bool renovar, bool notas, const QString& anverso,
                                   const QString& reverso) {
  if (pagina == nullptr) return;
  pagina->HabilitarAccion(Q("AccionNotasHistoControles"), notas);
  pagina->HabilitarAccion(Q("AccionRenovar"), renovar);
  // The scanned document pair uses the same action names here, so its rule is kept in one place.
  ActivarAccionesDocEscaneado(pagina, anverso, reverso);
}

void ActivarAccionesControlesEqui(TPageState* pagina, bool renovar, long long equipos, const QString& anverso,
                                  const QString& reverso) {
  if (pagina == nullptr) return;
  pagina->HabilitarAccion(Q("AccionAnadeControlEqui"), equipos > 0);
  pagina->HabilitarAccion(Q("AccionRenovar"), renovar);
  // These names end in Anverso and Reverso rather than A and R, so ActivarAccionesDocEscaneado
  // cannot stand in for these two lines.
  pagina->HabilitarAccion(Q("AccionDocEscaneadoAnverso"), !anverso.isEmpty());
  pagina->HabilitarAccion(Q("AccionDocEscaneadoReverso"), !reverso.isEmpty());
}

void ActivarAccionesDocEscaneado(TPageState* pagina, const QString& anverso, const QString& reverso) {
  if (pagina == nullptr) return;
  pagina->HabilitarAccion(Q("AccionDocEscaneadoA"), !anverso.isEmpty());
  pagina->HabilitarAccion(Q("AccionDocEscaneadoR"), !reverso.isEmpty());
}

// Sets hints alone; whether the actions are enabled is left as it was.
void ActivarAccionesCombusVehi(TPageState* pagina) {
  if (pagina == nullptr) return;
  const std::pair<const char*, const char*> hints[] = {{"AccionAnadirCombusVehi", "Añadir Registro"},
                                                       {"AccionEditarCombusVehi", "Ediatar Registro"},
                                                       {"AccionEliminarCombusVehi", "Eliminar Registro"},
                                                       {"AccionAnadir", "Añadir Registro"},
                                                       {"AccionEliminar", "Eliminar Registro"}};
  for (const auto& [nombre, hint] : hints) {
    // ShowHint is turned on once one of the listed actions is present, and is never turned off
    // here.
    if (!pagina->TieneAccion(Q(nombre))) continue;
    pagina->PonerHintAccion(Q(nombre), Q(hint));
    pagina->ShowHint = true;
  }
}

void ActivarAccionesPedidos(TPageState* pagina, long long lineas, long long pedidos) {
  if (pagina == nullptr) return;
  TPageState& p = *pagina;
  // Orders come first and their lines second. With 2 pedidos and 0 lineas, the order can be edited
  // or deleted and material added, but the line actions below stay off.
  p.HabilitarAccion(Q("AccionAnadirPedido"), pedidos >= 0);
  Habilitar(p, {"AccionEditarPedido", "AccionEliminarPedido"}, pedidos > 0);
  // Adding material needs an existing order as well, since a line count of 0 alone would pass.
  p.HabilitarAccion(Q("AccionAnadeMatPedido"), lineas >= 0 && pedidos > 0);
  Habilitar(p,
            {"AccionEditaMatPedido", "AccionEliminaMatPedido", "AccionImprimir", "AccionRecepcionRepuestos",
             "AccionEditaReceRepu", "AccionEliminaReceRepu", "BtnImprimeReceRep", "BtnPasarDatosHisto"},
            lineas > 0);
}

bool DentroPlazoAviso(const QDate& caducidad, const QDate& hoy, int diasSeg) {
  // Without a valid expiry date the answer is true, so such a record is treated as due for notice.
  if (!caducidad.isValid()) return true;
  // The limit itself is included: with diasSeg 15, a difference of 15 gives true and 16 gives
  // false. A negative difference passes too.
  return common::DiasEntre(hoy, caducidad) <= diasSeg;
}

}  // namespace app::lists
