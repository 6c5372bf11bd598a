/*
 * Prepares what document pages show around their lists: total and vehicle texts, the filter hint,
 * and the line amounts of the current document. The workshop and dates hint fills a criteria
 * object and hands it to the general one, so both get their wording the same way. The amounts pass
 * through a single TTotalesLineas, with a separate key set for each line table. TPantallaHistorico
 * works on the PantallaActual shared through the context, so Abrir has to come before Cerrar for
 * the earlier code to return.
 */
#include "app/kit/pagina_documento.h"

#include "app/calc/calc_datos.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/totales_lineas.h"
#include "common/controles_fecha.h"

namespace kit {

const std::array<QString, 6> kEtiquetasManoObraDoc = {"LblHorasMob", "LblImporteMob", "LblDesctoMob",
                                                      "LblBImpoMob", "LblImpuMob",    "LblTotalMob"};
const std::array<QString, 5> kEtiquetasMaterialesDoc = {"LblImporteMat", "LblDesctoMat", "LblBImpoMat", "LblImpuMat",
                                                        "LblTotMat"};
// TImportesLineas points to an array of exactly this size, so a page with its own label names must
// supply eleven.
const std::array<QString, 11> kEtiquetasTrabajoExternoDoc = {
    "LblHorasTExt", "LblImporteTExt", "LblDesctoTExt",    "LblBImpoTExt",  "LblImpuTExt",  "LblTotTExt",
    "LblImpoMatExt", "LblDesctoMatExt", "LblBImpoMatTExt", "LblImpuMatExt", "LblTotMatExt"};

// With blancos at 0 or below nothing is appended, because QString's fill constructor then gives an
// empty string.
QString TextoTotal(const QString& titulo, double total, int blancos) {
  return titulo + common::FormatearImporte(total) + QString(blancos, QLatin1Char(' '));
}

QString LineaVehiculo(const calc::CalcContext& ctx, const QString& prefijo, int vehiculo) {
  calc::TConsulta v(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbVehiPagina from Matriculas", "Where Codigo = :c"});
  v.Param("c").SetAsInteger(vehiculo);
  v.Abrir();
  // The description is taken from the open query, so the empty result is ruled out first.
  return v.q().IsEmpty() ? prefijo : app::lists::DescripcionVehiculo(prefijo, v.q());
}

void PonerPistaFiltro(const calc::CalcContext& ctx, app::lists::TPageState& estado, const QString& rejilla,
                      const app::lists::TCriteriosDescripcion& criterios, bool historia, bool activo) {
  estado.PonerHintRejilla(rejilla, app::lists::TextoEstadoFiltro(
                                       app::lists::DescripcionFiltro(criterios),
                                       app::lists::NombresEnBase({ctx.sesion, ctx.base}), historia, activo));
}

void PonerPistaTallerFechas(const calc::CalcContext& ctx, app::lists::TPageState& estado, const QString& rejilla,
                            int taller, const QDate& desde, const QDate& hasta, bool historia, bool activo) {
  app::lists::TCriteriosDescripcion c;
  c.Taller = taller;
  c.Desde = desde;
  c.Hasta = hasta;
  PonerPistaFiltro(ctx, estado, rejilla, c, historia, activo);
}

void PonerImportesLineas(const calc::CalcContext& ctx, app::lists::TPageState& estado,
                         const TImportesLineas& lineas, int documento, int dueno, const QDate& desde,
                         const QDate& hasta) {
  const app::lists::TTotalesLineas totales({ctx.sesion, ctx.base});
  // The three tables share both keys and the dates; table and date column vary. With documento 15
  // and dueno 7, Clave1 is 15 on lineas.columna and Clave2 is 7 on columna_dueno, "Matricula" by
  // default.
  const auto claves = [&](const char* tabla, const char* fecha) {
    app::lists::TClavesLineas k;
    k.Tabla = tabla;
    k.Clave1 = documento;
    k.Columna1 = lineas.columna;
    k.Clave2 = dueno;
    k.Columna2 = lineas.columna_dueno;
    k.Desde = desde;
    k.Hasta = hasta;
    // Both ends of the range name the same column, by default Fecha_Ini for external lines.
    k.ColumnaDesde = k.ColumnaHasta = fecha;
    return k;
  };
  // The caller must have set the three label pointers, which have no default in TImportesLineas.
  totales.TotalesManoObra(&estado, *lineas.etiquetas_mano_obra,
                          claves(lineas.mano_obra, lineas.fecha_mano_obra));
  totales.TotalesImportes(&estado, *lineas.etiquetas_materiales,
                          claves(lineas.materiales, lineas.fecha_materiales));
  totales.TotalesTrabajoExterno(&estado, *lineas.etiquetas_externos,
                                claves(lineas.externos, lineas.fecha_externos));
}

void TPantallaHistorico::Abrir(const calc::CalcContext& ctx, std::uint8_t codigo) {
  // Opening again changes the code but not the one kept: from page 5, Abrir(20), Abrir(21) and
  // Cerrar lead back to 5.
  if (!abierta_) {
    anterior_ = ctx.estado->PantallaActual;
    abierta_ = true;
  }
  ctx.estado->PantallaActual = codigo;
}

void TPantallaHistorico::Cerrar(const calc::CalcContext& ctx) {
  // Without this check an unmatched Cerrar would overwrite the current page with 0 or a code kept
  // from an earlier opening.
  if (!abierta_) return;
  ctx.estado->PantallaActual = anterior_;
  abierta_ = false;
}

}  // namespace kit
