/*
 * Shows, saves and deletes a vehicle's breakdown on top of the shared breakdown editor. Mostrar
 * fills Datos for a new record or from the stored one, and for a stored one Foto fixes what
 * HayCambios compares with. Guardar hands two field writers to GuardarRegistro and then recomputes
 * the vehicle's state from the rows in Averias. BorrarAveria needs no editor, and the editor's own
 * delete goes through it.
 */
#include "app/breakdowns/editor_averias.h"

#include <stdexcept>

#include "app/calc/salidas_repuestos.h"
#include "app/calc/stock_repuestos.h"
#include "app/kit/borrar_documento.h"
#include "app/kit/eleccion_catalogo.h"
#include "app/kit/vehiculo_documento.h"
#include "common/mensajes.h"

namespace averias {

using calc::Entero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

const std::string kGrupos = "GrupoAveriaRealizada";

}  // namespace

const calc::TTipoDocumento& TipoEdicionAverias() {
  static const calc::TTipoDocumento& tipo = calc::TipoDocumento("Averias");
  return tipo;
}

// Only whether an open row exists counts, not how many: with two open breakdowns, closing one
// still finds the other. It reads Averias, so the record must be written or deleted before this
// call.
void AjustarEstadoVehiculo(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta abiertas(
      ctx, TBase::Principal,
      {"Select Codigo Into Memory DbAbiertas from Averias", "Where Matricula = :v and Estado_Aver = 0"});
  abiertas.Param("v").SetAsInteger(vehiculo);
  abiertas.Abrir();
  kit::PonerEstadoVehiculo(ctx, vehiculo, !abiertas.q().IsEmpty(), "2");
}

// ---- Delete ------------------------------------------------------------------------

calc::TTablasEscritas BorrarAveria(const calc::CalcContext& ctx, int averia,
                                   const std::function<void(const std::string&)>& paso) {
  const bool borrada = kit::BorrarDocumento(ctx, TipoEdicionAverias(), "Averias", averia, "MATRICULA", paso,
                                            [&](int vehiculo) {
                                              AjustarEstadoVehiculo(ctx, vehiculo);
                                              if (paso) paso("estado");
                                            });
  // Nothing deleted gives an empty list; otherwise Matriculas is among the tables because the
  // vehicle's state may have changed.
  if (!borrada) return {};
  return {"Averias",    "HorasRepAver", "RepuAverias", "RepExterna", kGrupos,
          "Matriculas", "StockRep",     "StockMinRep", "SalidaRep"};
}

// ---- Editor --------------------------------------------------------------------------

namespace {

const kit::TDeclaracionEditor& DeclaracionAverias() {
  static const kit::TDeclaracionEditor d = kit::DeclaracionVehiculo(
      "Averias", TipoEdicionAverias(), QStringLiteral("¿Desea ELIMINAR el registro seleccionado?"),
      "Breakdown not found", {"Averias", "Matriculas", "QMantto", "QManttoPdte"});
  return d;
}

// The editor's base keeps a reference to this, so it must outlive every editor. The flags clear a
// choice missing from its catalogue and leave texts neither cut nor upper-cased by the shared
// code.
const TDuenoAveria kDuenoVehiculo{"MATRICULA", true, false};

}  // namespace

TEditorAverias::TEditorAverias(const calc::CalcContext& ctx, int modo, int vehiculo, int averia)
    : TEditorAveriaDe(kDuenoVehiculo, ctx, modo, vehiculo, averia, DeclaracionAverias()) {}

void TEditorAverias::Mostrar() {
  MostrarDocumento([&] {
    AbrirVehiculo(
        Datos.FechaInicio, Datos.Kilometros, Datos.Horas,
        [&] { titulo_ = "Añadir Avería - " + vehiculo_.Cabecera(); },
        [&](TConsulta& q) {
          LeerAveria(q);
          Datos.NumPedido = calc::Texto(q.Campo("NUM_PEDIDO"));
          Datos.Kilometros = Entero(q.Campo("KILOMETROS"));
          // A stored choice no longer in its catalogue leaves that choice empty.
          ElegirTaller(Entero(q.Campo("TALLER")));
          ElegirConductor(Entero(q.Campo("CONDUCTOR")));
          ElegirServicio(Entero(q.Campo("SERVICIO")));
          // Taken after the choices are made, so a workshop dropped because its catalogue lacks it
          // does not count as a change by the user.
          Foto();
          titulo_ = (modo_ == 2 ? "Editar Avería - " : "Eliminar Avería - ") + vehiculo_.Cabecera();
        });
  });
}

bool TEditorAverias::HayCambios() const {
  // A new breakdown has no snapshot to compare with, since Foto runs only when a stored record is
  // read.
  if (modo_ == 1) return true;
  return DatosCambiados() || LineasCambiadas() || GruposCambiados();
}

bool TEditorAverias::AceptarHabilitado() const {
  // Edicion() is asked only once HayEdicion() confirms there is a staged session.
  return HabilitadoPorModo(Datos.FechaInicio.isValid() && !Datos.STaller.isEmpty(),
                           HayCambios() || (HayEdicion() && Edicion().HayCambios()));
}

void TEditorAverias::Guardar() {
  auto campos = [this](TTabla& t) {
    kit::PonerEleccion(t, "MATRICULA", "S_MATRICULA", vehiculo_.Codigo, vehiculo_.Matricula);
    kit::PonerEleccion(t, "EMPRESA", "S_EMPRESA", vehiculo_.Empresa, vehiculo_.SEmpresa);
    kit::PonerTextoCampo(t.Campo("COD_UNIDAD"), vehiculo_.CodUnidad);
    kit::PonerEleccion(t, "CONDUCTOR", "S_CONDUCTOR", Datos.Conductor, Datos.SConductor);
    kit::PonerTextoCampo(t.Campo("NUM_PEDIDO"), Datos.NumPedido);
    t.Campo("KILOMETROS").SetAsInteger(Datos.Kilometros);
    PonerCamposAveria(t);
  };
  // The totals over all the breakdown's lines, whatever the page shows.
  auto totales = [this](TTabla& t) {
    t.Campo("TOTAL_REP").SetAsFloat(PonerTotalesLineas(t, "HorasRepAver", "RepuAverias", "RepExterna"));
    // Own labour and external workshop hours are added together: labour lines of 3 and 1.5 hours
    // with an external line of 2 give 6.5.
    t.Campo("TOTAL_HORAS_REP")
        .SetAsFloat(SumaLineas("HorasRepAver", {"HORAS_TRABAJO"}) +
                    SumaLineas("RepExterna", {"HORAS_TALLER"}));
  };
  GuardarRegistro(campos, totales);
  AjustarEstadoVehiculo(ctx_, vehiculo_.Codigo);
  Paso("registro");
}

}  // namespace averias
