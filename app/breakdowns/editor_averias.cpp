#include "app/breakdowns/editor_averias.h"

#include <stdexcept>

#include "app/calc/salidas_repuestos.h"
#include "app/calc/stock_repuestos.h"
#include "app/kit/borrar_documento.h"
#include "app/kit/eleccion_catalogo.h"
#include "common/mensajes.h"

namespace averias {

using calc::Entero;
using calc::Numero;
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

void AjustarEstadoVehiculo(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta abiertas(
      ctx, TBase::Principal,
      {"Select Codigo Into Memory DbAbiertas from Averias", "Where Matricula = :v and Estado_Aver = 0"});
  abiertas.Param("v").SetAsInteger(vehiculo);
  abiertas.Abrir();
  const bool abierta = !abiertas.q().IsEmpty();
  TTabla t(ctx, TBase::Principal, "Matriculas");
  if (!t->Locate("CODIGO", vehiculo))
    throw std::runtime_error("Vehicle " + std::to_string(vehiculo) + " not found");
  const QString estado = calc::Texto(t.Campo("ESTADO_VEHI"));
  QString nuevo = estado;
  if (estado != "4") {
    if (abierta) {
      nuevo = "2";
    } else if (estado == "2") {
      nuevo = "0";
    }
  }
  if (nuevo == estado) return;
  t->Edit();
  t.Campo("ESTADO_VEHI").SetAsString(calc::Ansi(nuevo));
  t->Post();
}

// ---- Delete ------------------------------------------------------------------------

calc::TTablasEscritas BorrarAveria(const calc::CalcContext& ctx, int averia,
                                   const std::function<void(const std::string&)>& paso) {
  const bool borrada = kit::BorrarDocumento(ctx, TipoEdicionAverias(), "Averias", averia, "MATRICULA", paso,
                                            [&](int vehiculo) {
                                              AjustarEstadoVehiculo(ctx, vehiculo);
                                              if (paso) paso("estado");
                                            });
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

}  // namespace

TEditorAverias::TEditorAverias(const calc::CalcContext& ctx, int modo, int vehiculo, int averia)
    : kit::TEditorDocumentoVehiculo(ctx, modo, vehiculo, averia, DeclaracionAverias()) {}

void TEditorAverias::Mostrar() {
  MostrarDocumento([&] {
    AbrirVehiculo(
        Datos.FechaInicio, Datos.Kilometros, Datos.Horas,
        [&] { titulo_ = "Añadir Avería - " + vehiculo_.Cabecera(); },
        [&](TConsulta& q) {
          Datos.NumPedido = calc::Texto(q.Campo("NUM_PEDIDO"));
          Datos.FechaInicio = calc::Fecha(q.Campo("FECHAINICIO"));
          Datos.FechaFin = calc::Fecha(q.Campo("FECHAFIN"));
          Datos.GarantiaRep = calc::Fecha(q.Campo("GARANTIA_REP"));
          Datos.Kilometros = Entero(q.Campo("KILOMETROS"));
          Datos.Horas = Numero(q.Campo("HORAS"));
          Datos.Factura = calc::Texto(q.Campo("FACTURA"));
          Datos.Albaran = calc::Texto(q.Campo("ALBARAN"));
          Datos.Anverso = calc::Texto(q.Campo("ANVERSO"));
          Datos.Reverso = calc::Texto(q.Campo("REVERSO"));
          Datos.Averia = calc::Texto(q.Campo("AVERIA"));
          Datos.Reparacion = calc::Texto(q.Campo("REPARACION"));
          Datos.Observaciones = calc::Texto(q.Campo("OBSERVACIONES"));
          // A stored choice no longer in its catalogue leaves that choice empty.
          ElegirTaller(Entero(q.Campo("TALLER")));
          ElegirConductor(Entero(q.Campo("CONDUCTOR")));
          ElegirServicio(Entero(q.Campo("SERVICIO")));
          foto_ = Datos;
          grupos_foto_ = Grupos().size();
          titulo_ = (modo_ == 2 ? "Editar Avería - " : "Eliminar Avería - ") + vehiculo_.Cabecera();
        });
  });
}

void TEditorAverias::ElegirTaller(int taller) {
  kit::ElegirOQuitar(ctx_, kit::kTalleres, taller, Datos.Taller, Datos.STaller);
}

void TEditorAverias::ElegirConductor(int conductor) {
  kit::ElegirOQuitar(ctx_, kit::kConductores, conductor, Datos.Conductor, Datos.SConductor);
}

void TEditorAverias::ElegirServicio(int servicio) {
  kit::ElegirOQuitar(ctx_, kit::kServicios, servicio, Datos.Servicio, Datos.SServicio);
}

bool TEditorAverias::SalirFechaFin() const {
  return kit::ComprobarFechaSalida(Datos.FechaInicio, Datos.FechaFin);
}

std::vector<TGrupoAveria> TEditorAverias::Grupos() const {
  return TGruposAveria{ctx_, "MATRICULA", vehiculo_.Codigo, codigo_}.Filas();
}

bool TEditorAverias::AnadirGrupo(int grupo) {
  if (!HayEdicion() || modo_ == 3) return false;
  return TGruposAveria{ctx_, "MATRICULA", vehiculo_.Codigo, codigo_}.Anadir(Edicion(), grupo, vehiculo_.Matricula,
                                                                           Datos.FechaInicio);
}

bool TEditorAverias::EliminarGrupo(int fila) {
  if (!HayEdicion() || modo_ == 3) return false;
  return TGruposAveria{ctx_, "MATRICULA", vehiculo_.Codigo, codigo_}.Eliminar(Edicion(), fila);
}

bool TEditorAverias::HayCambios() const {
  if (modo_ == 1) return true;
  return !(Datos == foto_) || LineasCambiadas() || Grupos().size() != grupos_foto_;
}

bool TEditorAverias::AceptarHabilitado() const {
  return HabilitadoPorModo(Datos.FechaInicio.isValid() && !Datos.STaller.isEmpty(),
                           HayCambios() || (HayEdicion() && Edicion().HayCambios()));
}

void TEditorAverias::Guardar() {
  auto campos = [this](TTabla& t) {
    auto texto = [&](const char* campo, const QString& valor) { kit::PonerTextoCampo(t.Campo(campo), valor); };
    auto fecha = [&](const char* campo, const QDate& valor) { kit::PonerFechaCampo(t.Campo(campo), valor); };
    kit::PonerEleccion(t, "MATRICULA", "S_MATRICULA", vehiculo_.Codigo, vehiculo_.Matricula);
    kit::PonerEleccion(t, "EMPRESA", "S_EMPRESA", vehiculo_.Empresa, vehiculo_.SEmpresa);
    texto("COD_UNIDAD", vehiculo_.CodUnidad);
    t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
    kit::PonerEleccion(t, "TALLER", "S_TALLER", Datos.Taller, Datos.STaller);
    kit::PonerEleccion(t, "CONDUCTOR", "S_CONDUCTOR", Datos.Conductor, Datos.SConductor);
    kit::PonerEleccion(t, "SERVICIO", "S_SERVICIO", Datos.Servicio, Datos.SServicio);
    texto("NUM_PEDIDO", Datos.NumPedido);
    fecha("FECHAINICIO", Datos.FechaInicio);
    fecha("FECHAFIN", Datos.FechaFin);
    fecha("GARANTIA_REP", Datos.GarantiaRep);
    t.Campo("KILOMETROS").SetAsInteger(Datos.Kilometros);
    t.Campo("HORAS").SetAsFloat(Datos.Horas);
    texto("FACTURA", Datos.Factura);
    texto("ALBARAN", Datos.Albaran);
    texto("ANVERSO", Datos.Anverso);
    texto("REVERSO", Datos.Reverso);
    texto("AVERIA", Datos.Averia);
    texto("REPARACION", Datos.Reparacion);
    texto("OBSERVACIONES", Datos.Observaciones);
    if (Datos.FechaFin.isValid()) {
      const qint64 dias = Datos.FechaInicio.isValid() ? Datos.FechaInicio.daysTo(Datos.FechaFin) : 0;
      t.Campo("DIAS_TALLER").SetAsInteger(static_cast<int>(dias == 0 ? 1 : dias));
      t.Campo("ESTADO").SetAsString("R");
      t.Campo("ESTADO_AVER").SetAsInteger(1);
    } else {
      t.Campo("DIAS_TALLER").Clear();
      t.Campo("ESTADO").SetAsString("T");
      t.Campo("ESTADO_AVER").SetAsInteger(0);
    }
  };
  // The totals over all the breakdown's lines, whatever the page shows.
  auto totales = [this](TTabla& t) {
    t.Campo("TOTAL_REP").SetAsFloat(PonerTotalesLineas(t, "HorasRepAver", "RepuAverias", "RepExterna"));
    t.Campo("TOTAL_HORAS_REP")
        .SetAsFloat(SumaLineas("HorasRepAver", {"HORAS_TRABAJO"}) +
                    SumaLineas("RepExterna", {"HORAS_TALLER"}));
  };
  GuardarRegistro(campos, totales);
  AjustarEstadoVehiculo(ctx_, vehiculo_.Codigo);
  Paso("registro");
}

void TEditorAverias::TrasStock() { Contadores(); }

}  // namespace averias
