/*
 * Adds, edits and deletes one tyre job on top of the shared vehicle-document editor. Mostrar must
 * run first: it loads the vehicle, the position captions and the record into Datos and keeps a
 * copy in foto_. The input methods then change Datos alone, and HayCambios compares it with the
 * copy. At Accept, Guardar writes the record and, for a new job, replaces the earlier tyres;
 * TrasStock follows with the vehicle's counters. Deleting goes through Borrar to BorrarRueda.
 */
#include "app/tyres/editor_ruedas.h"

#include <initializer_list>
#include <optional>
#include <set>
#include <stdexcept>

#include "app/calc/contadores.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "app/kit/eleccion_catalogo.h"
#include "app/kit/nombre_documento.h"
#include "app/tyres/borrar_ruedas.h"
#include "common/mensajes.h"

namespace ruedas {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

QString TituloVehiculoRueda(const TVehiculoRueda& v) {
  QString t = v.SMarca + " " + v.SModelo + " / " + v.Matricula;
  if (!v.CodUnidad.isEmpty()) t += " / " + v.CodUnidad;
  return t;
}

TVehiculoRueda LeerVehiculoRueda(const calc::CalcContext& ctx, int vehiculo) {
  TVehiculoRueda v = kit::LeerVehiculoDocumento(ctx, vehiculo);
  // A unit code made only of spaces becomes empty here, so TituloVehiculoRueda adds no dangling "
  // / " for it.
  v.CodUnidad = v.CodUnidad.trimmed();
  return v;
}

const calc::TTipoDocumento& TipoEdicionRuedas() {
  static const calc::TTipoDocumento& tipo = calc::TipoDocumento("Ruedas");
  return tipo;
}

QString ComprobarDocumentoRueda(const QString& ruta) { return kit::ComprobarDocumentoElegido(ruta, 250); }

// ---- Editor --------------------------------------------------------------------------

namespace {

const kit::TDeclaracionEditor& DeclaracionRuedas() {
  static const kit::TDeclaracionEditor d =
      kit::DeclaracionVehiculo("Ruedas", TipoEdicionRuedas(),
                               QStringLiteral("¿Desea ELIMINAR el registro actual?"), "Tyre job not found",
                               {"Ruedas", "HistoRuedas", "HistoHorRepRuedas", "HistoRepuRuedas",
                                "HistoMatriculas", "Matriculas", "QMantto", "QManttoPdte"});
  return d;
}

}  // namespace

TEditorRuedas::TEditorRuedas(const calc::CalcContext& ctx, int modo, int vehiculo, int rueda)
    : kit::TEditorDocumentoVehiculo(ctx, modo, vehiculo, rueda, DeclaracionRuedas()) {}

bool TEditorRuedas::Mostrar() {
  // Set by the last statement of the step below, so an early return or an exception inside it
  // leaves the answer false.
  bool abierto = false;
  MostrarDocumento([&] {
    vehiculo_ = LeerVehiculoRueda(ctx_, vehiculo_.Codigo);
    rotulos_ = RotulosPosiciones(ctx_);
    // Tested before AbrirDocumento, so a refused job is never opened. Only editing is refused; a
    // job with replaced tyres can still be opened for deletion.
    if (modo_ == 2 && TieneSustituidas(ctx_, codigo_)) {
      common::MostrarMensaje(QStringLiteral("Atención"),
                             QStringLiteral("No se pueden modificar registros con Neumáticos SUSTITUIDOS"),
                             common::TipoMensaje::Atencion);
      return;
    }
    AbrirDocumento(
        [&] {
          Datos.Fecha = ctx_.Hoy();
          LecturaVehiculo(Datos.Kilometros, Datos.Horas);
          // ControlMantto 1 lets the kilometres stay empty and 0 the hours; with any other value
          // both are stored as numbers, even when 0.
          km_vacios_ = vehiculo_.ControlMantto == 1;
          horas_vacias_ = vehiculo_.ControlMantto == 0;
          titulo_ = "Añadir Neumáticos - " + TituloVehiculoRueda(vehiculo_);
        },
        [&](TConsulta& q) {
          Datos.Fecha = calc::Fecha(q.Campo("FECHA"));
          Datos.Kilometros = Entero(q.Campo("KILOMETROS"));
          // NULL is remembered apart from the figure, so that Guardar can write an empty column
          // back instead of a 0.
          km_vacios_ = q.Campo("KILOMETROS").IsNull();
          Datos.Horas = Numero(q.Campo("HORAS"));
          horas_vacias_ = q.Campo("HORAS").IsNull();
          Datos.Factura = calc::Texto(q.Campo("FACTURA"));
          Datos.Anverso = calc::Texto(q.Campo("ANVERSO"));
          Datos.Reverso = calc::Texto(q.Campo("REVERSO"));
          Datos.Observaciones = calc::Texto(q.Campo("OBSERVACIONES"));
          ElegirTaller(Entero(q.Campo("TALLER")));
          // For a deletion the name stored with the job replaces whatever ElegirTaller has just
          // set.
          if (modo_ == 3) Datos.STaller = calc::Texto(q.Campo("S_TALLER"));
          for (int k = 1; k <= kPosiciones; ++k) {
            Datos.Ruedas[k - 1] = q.Campo(CampoPosicion("RUEDA_", k)).AsBoolean();
            // Guardar needs the stored order number to tell a position that once had a name from a
            // tick beyond the catalogue.
            orden_guardado_[k - 1] = Entero(q.Campo(CampoPosicion("COD_LOCA_", k)));
          }
          // Taken after the workshop and the ticks are filled in, so an untouched record compares
          // equal and HayCambios sees no change in it.
          foto_ = Datos;
          titulo_ = (modo_ == 2 ? "Editar Neumáticos - " : "Eliminar Neumáticos - ") +
                    TituloVehiculoRueda(vehiculo_);
        });
    abierto = true;
  });
  return abierto;
}

void TEditorRuedas::ElegirTaller(int taller) {
  kit::ElegirOQuitar(ctx_, kit::kTalleres, taller, Datos.Taller, Datos.STaller);
}

void TEditorRuedas::Marcar(int k, bool marcado) {
  // Positions count from 1 and the array from 0, so position 24 is Ruedas[23]. A number out of
  // range, or any tick while deleting, is ignored.
  if (modo_ == 3 || k < 1 || k > kPosiciones) return;
  Datos.Ruedas[k - 1] = marcado;
}

int TEditorRuedas::CantidadRuedas() const {
  int n = 0;
  for (int k = 1; k <= kPosiciones; ++k) {
    // Ticks at 1, 2 and 20 with captions for the first 18 positions count as 2.
    if (Datos.Ruedas[k - 1] && !rotulos_[k - 1].isEmpty()) ++n;
  }
  return n;
}

bool TEditorRuedas::ElegirAnverso(const QString& ruta) {
  const QString rechazo = ComprobarDocumentoRueda(ruta);
  if (!rechazo.isEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), rechazo, common::TipoMensaje::Atencion);
    return false;
  }
  Datos.Anverso = ruta;
  return true;
}

bool TEditorRuedas::ElegirReverso(const QString& ruta) {
  const QString rechazo = ComprobarDocumentoRueda(ruta);
  if (!rechazo.isEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), rechazo, common::TipoMensaje::Atencion);
    return false;
  }
  Datos.Reverso = ruta;
  return true;
}

void TEditorRuedas::SalirFecha() {
  if (modo_ != 1 || !Datos.Fecha.isValid() || Datos.Fecha >= ctx_.Hoy()) return;
  int km = 0;
  double horas = 0;
  const bool leido = calc::KmHorasEnFecha(ctx_, vehiculo_.Codigo, km, horas, Datos.Fecha);
  // One counter at most is changed. A vehicle at 120000 km gets the kilometres read for the date,
  // or 120000 when there is no reading, and its hours are left alone. One with 0 km and 800 hours
  // gets the hours in the same way; with neither, nothing changes.
  if (vehiculo_.Kilometros < 1) {
    if (vehiculo_.TotalHoras > 0) Datos.Horas = leido ? horas : vehiculo_.TotalHoras;
  } else {
    Datos.Kilometros = leido ? km : vehiculo_.Kilometros;
  }
}

bool TEditorRuedas::HayCambios() const {
  // A new job has no stored record to compare with, so it always counts as changed.
  if (modo_ == 1) return true;
  return !(Datos == foto_) || LineasCambiadas();
}

bool TEditorRuedas::AceptarHabilitado() const {
  // HayEdicion goes first so that Edicion is asked only when a staged session exists.
  return HabilitadoPorModo(Datos.Fecha.isValid(), HayCambios() || (HayEdicion() && Edicion().HayCambios()));
}

void TEditorRuedas::Guardar() {
  auto campos = [this](TTabla& t) {
    auto texto = [&](const char* campo, const QString& valor) {
      kit::PonerTextoCampo(t.Campo(campo), valor);
    };
    kit::PonerEleccion(t, "MATRICULA", "S_MATRICULA", vehiculo_.Codigo, vehiculo_.Matricula);
    kit::PonerEleccion(t, "MARCA_VEHI", "S_MARCA_VEHI", vehiculo_.Marca, vehiculo_.SMarca);
    kit::PonerEleccion(t, "MODELO_VEHI", "S_MODELO_VEHI", vehiculo_.Modelo, vehiculo_.SModelo);
    texto("COD_UNIDAD", vehiculo_.CodUnidad);
    kit::PonerEleccion(t, "TIPO_VEHI", "S_TIPO_VEHI", vehiculo_.TipoVehi, vehiculo_.STipoVehi);
    kit::PonerEleccion(t, "EMPRESA", "S_EMPRESA", vehiculo_.Empresa, vehiculo_.SEmpresa);
    t.Campo("CANTIDAD").SetAsInteger(CantidadRuedas());
    // A cleared workshop clears the stored one.
    kit::PonerEleccion(t, "TALLER", "S_TALLER", Datos.Taller, Datos.STaller);
    t.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    kit::PonerFechaCampo(t.Campo("FECHA"), Datos.Fecha);
    // A job of a vehicle counted in hours (kilometres) only has no
    // kilometres (hours) until some are given.
    if (km_vacios_ && Datos.Kilometros == 0) {
      t.Campo("KILOMETROS").Clear();
    } else {
      t.Campo("KILOMETROS").SetAsInteger(Datos.Kilometros);
    }
    if (horas_vacias_ && Datos.Horas == 0) {
      t.Campo("HORAS").Clear();
    } else {
      t.Campo("HORAS").SetAsFloat(Datos.Horas);
    }
    texto("FACTURA", Datos.Factura.toUpper());
    texto("ANVERSO", Datos.Anverso);
    texto("REVERSO", Datos.Reverso);
    texto("OBSERVACIONES", Datos.Observaciones);
    for (int k = 1; k <= kPosiciones; ++k) {
      const bool marcada = Datos.Ruedas[k - 1];
      const std::string estado = CampoPosicion("ESTADO_", k);
      t.Campo(CampoPosicion("RUEDA_", k)).SetAsBoolean(marcada);
      // Position 3 ticked and captioned stores RUEDA_3 true, its caption, COD_LOCA_3 = 3 and
      // ESTADO_3 "U".
      if (marcada && !rotulos_[k - 1].isEmpty()) {
        texto(CampoPosicion("S_LOCALIZACION_", k).c_str(), rotulos_[k - 1]);
        t.Campo(CampoPosicion("COD_LOCA_", k)).SetAsInteger(k);
        t.Campo(estado).SetAsString("U");
        if (k == 1) t.Campo("LOCALIZACION_1").Clear();
      } else {
        t.Campo(estado).Clear();
        // An unticked position loses its name and order number; a tick
        // beyond the catalogue stores RUEDA_k alone.
        if (!marcada || orden_guardado_[k - 1] > 0) {
          t.Campo(CampoPosicion("S_LOCALIZACION_", k)).Clear();
          t.Campo(CampoPosicion("COD_LOCA_", k)).Clear();
        }
      }
    }
  };
  auto totales = [this](TTabla& t) {
    // Labour lines adding up to 120 and material lines to 80 store 120, 80 and a TOTAL of 200.
    const double mob = SumaLineas("HorasRepRuedas", {"TOTAL"});
    const double mat = SumaLineas("RepuRuedas", {"TOTAL"});
    t.Campo("TOTAL_MOB").SetAsFloat(mob);
    t.Campo("TOTAL_MAT").SetAsFloat(mat);
    t.Campo("TOTAL").SetAsFloat(mob + mat);
  };
  GuardarRegistro(campos, totales);
  Paso("registro");
  if (modo_ != 1) return;
  // Runs after the record is written, since the replacement refers to the new job by its code.
  // Edited jobs have already left the method.
  const int tocadas = SustituirRuedas(ctx_, {vehiculo_.Codigo, codigo_, Datos.Observaciones.trimmed()});
  if (tocadas > 0) {
    // The new job's notes went into the history rows of the tyres it replaced.
    TTabla t(ctx_, TBase::Principal, "Ruedas");
    // A filter left on the table could hide the job from Locate.
    t->SetFiltered(false);
    // Throwing makes the whole Accept fail, so the notes are not left in both the job and the
    // history rows.
    if (!t->Locate("CODIGO", codigo_)) throw std::runtime_error("Tyre job not found");
    t->Edit();
    t.Campo("OBSERVACIONES").Clear();
    t->Post();
  }
  Paso("sustitucion");
}

void TEditorRuedas::TrasStock() {
  // Compares with the counters read when the editor opened; a job carrying those same figures has
  // nothing new to pass on to the vehicle.
  if (Datos.Kilometros != vehiculo_.Kilometros || Datos.Horas != vehiculo_.TotalHoras) {
    ContadoresVehiculo(vehiculo_.ControlMantto);
  }
  Paso("avisos");
}

calc::TTablasEscritas TEditorRuedas::Borrar() { return BorrarRueda(ctx_, codigo_, TrasPaso); }

}  // namespace ruedas
