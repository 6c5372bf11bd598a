/*
 * Loads, edits, saves and deletes a vehicle's accident record on top of the shared vehicle
 * document editor. Leer fills Datos from the stored row and keeps a copy in foto_; HayCambios
 * compares the two, and the counters have their own copies in km_foto_ and horas_foto_. On
 * accepting, AntesDeAceptar checks the input and decides whether the counters need work, Guardar
 * writes the record and the vehicle's state, and TrasStock acts on that decision, so
 * AntesDeAceptar has to run before it. The mode is 1 to add, 2 to edit and 3 to delete.
 */
#include "app/incidents/editor_accidentes.h"

#include <initializer_list>
#include <optional>
#include <set>
#include <stdexcept>

#include "app/calc/contadores.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "app/calc/salidas_repuestos.h"
#include "app/calc/stock_repuestos.h"
#include "app/kit/borrar_documento.h"
#include "app/kit/eleccion_catalogo.h"
#include "app/shell/line_money.h"
#include "common/mensajes.h"

namespace incidencias {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

// Looks the document type up by name once and keeps the reference for later calls.
const calc::TTipoDocumento& TipoEdicionAccidentes() {
  static const calc::TTipoDocumento& tipo = calc::TipoDocumento("Accidentes");
  return tipo;
}

// Builds a text block with one "label: value" line for each filled field of the driver, in the
// order of kCampos. A driver with only a town and a telephone gives two lines, the town first. An
// unknown code gives an empty text.
QString DatosConductorAccidente(const calc::CalcContext& ctx, int conductor) {
  static const std::pair<const char*, const char*> kCampos[] = {{"NIF", "N.I.F : "},
                                                                {"PASAPORTE", "Pasaporte: "},
                                                                {"PER_RESIDENCIA", "Permiso de Residencia: "},
                                                                {"PER_CONDUCIR", "Permisos de Conducir: "},
                                                                {"DOMICILIO", "Domicilio: "},
                                                                {"POBLACION", "Población: "},
                                                                {"PROVINCIA", "Provincia: "},
                                                                {"COD_POSTAL", "Código Postal: "},
                                                                {"TELEFONO", "Teléfono: "},
                                                                {"MOVIL", "Movil: "},
                                                                {"OBSERVACIONES", "Observaciones: "}};
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbConduAcci from Conductores", "Where Codigo = :c"});
  // The code travels as a parameter and has to be set before the query is opened.
  q.Param("c").SetAsInteger(conductor);
  q.Abrir();
  if (q.q().IsEmpty()) return {};
  QStringList lineas;
  for (const auto& [campo, etiqueta] : kCampos) {
    // Empty fields are left out, so no label stands without a value.
    const QString valor = calc::Texto(q.Campo(campo));
    if (!valor.isEmpty()) lineas << QString::fromUtf8(etiqueta) + valor;
  }
  return lineas.join('\n');
}

// ---- Delete ------------------------------------------------------------------------

calc::TTablasEscritas BorrarAccidente(const calc::CalcContext& ctx, int accidente,
                                      const std::function<void(const std::string&)>& paso) {
  // When the deletion reports false, the empty result tells the caller that no table was written.
  // Otherwise the list names the accident's own table and its three line tables, followed by the
  // parts stock and issue tables. The step callback is passed on unchanged.
  if (!kit::BorrarDocumento(ctx, TipoEdicionAccidentes(), "Accidentes", accidente, "MATRICULA", paso))
    return {};
  return {"Accidentes", "HorasRepAccidentes", "RepuAccidentes", "RepExternaAcci",
          "StockRep",   "StockMinRep",        "SalidaRep"};
}

// ---- Editor --------------------------------------------------------------------------

namespace {

// Built once and kept static, so the reference handed to the base class by each editor stays valid
// as long as the program runs.
const kit::TDeclaracionEditor& DeclaracionAccidentes() {
  static const kit::TDeclaracionEditor d = kit::DeclaracionVehiculo(
      "Accidentes", TipoEdicionAccidentes(), QStringLiteral("¿Desea ELIMINAR el registro actual?"),
      "Accident not found", {"Accidentes", "Matriculas", "QMantto", "QManttoPdte"});
  return d;
}

}  // namespace

// Only passes the fixed declaration to the base; the record is not read until Mostrar is called.
TEditorAccidentes::TEditorAccidentes(const calc::CalcContext& ctx, int modo, int vehiculo, int accidente)
    : kit::TEditorDocumentoVehiculo(ctx, modo, vehiculo, accidente, DeclaracionAccidentes()) {}

// The base class does the opening, and this method supplies what is particular to accidents: the
// three fields of Datos that the opening works with, the title for a new accident, and Leer for a
// stored one.
void TEditorAccidentes::Mostrar() {
  MostrarDocumento([&] {
    AbrirVehiculo(
        Datos.Fecha, Datos.Kilometros, Datos.Horas, [&] { titulo_ = QStringLiteral("Añadir Accidente"); },
        [&](TConsulta& q) { Leer(q); });
  });
}

// Copies the stored row into Datos, then takes the comparison copy and sets the title. Every field
// that Guardar writes from Datos has to be read here too, or an edit would overwrite the stored
// value with an empty one.
void TEditorAccidentes::Leer(TConsulta& q) {
  auto texto = [&](const char* campo) { return calc::Texto(q.Campo(campo)); };
  Datos.Fecha = calc::Fecha(q.Campo("FECHA"));
  Datos.EntraTaller = calc::Fecha(q.Campo("ENTRA_TALLER"));
  Datos.SaleTaller = calc::Fecha(q.Campo("SALE_TALLER"));
  Datos.Comunicado = calc::Fecha(q.Campo("COMUNICADO"));
  // The counters are also kept apart from foto_, because AntesDeAceptar later asks about these two
  // alone.
  Datos.Kilometros = km_foto_ = Entero(q.Campo("KILOMETROS"));
  Datos.Horas = horas_foto_ = Numero(q.Campo("HORAS"));
  // A stored choice no longer in its catalogue leaves that choice empty.
  kit::ElegirDeCatalogo(ctx_, kit::kConductores, Entero(q.Campo("CONDUCTOR")), Datos.Conductor,
                        Datos.SConductor);
  ElegirTaller(Entero(q.Campo("TALLER")));
  // The driver's details come from the accident's own row. That is why the driver is chosen above
  // without ElegirConductor, which would replace this text with the current catalogue data.
  Datos.DatosConductor = texto("DATOS_CONDUCTOR");
  Datos.DanosPro = texto("DANOS_PRO");
  Datos.Descripcion = texto("DESCRIPCION");
  Datos.Factura = texto("FACTURA");
  Datos.Anverso = texto("ANVERSO");
  const char* const imagenes[] = {"IMAGEN1", "IMAGEN2", "IMAGEN3", "IMAGEN4"};
  // Slot i belongs to column IMAGEN(i+1). Guardar repeats the same list of names, and both must
  // keep the same order and have at least kImagenesAccidente entries.
  for (int i = 0; i < kImagenesAccidente; ++i) Datos.Imagenes[i] = texto(imagenes[i]);
  Datos.MatriculaCon = texto("MATRICULA_CON");
  Datos.MarcaCon = texto("MARCA_CON");
  Datos.ModeloCon = texto("MODELO_CON");
  Datos.PropietarioCon = texto("PROPIETARIO_CON");
  Datos.ConductorCon = texto("CONDUCTOR_CON");
  Datos.DatosConducCon = texto("DATOS_CONDUC_CON");
  Datos.SeguroCon = texto("SEGURO_CON");
  Datos.PolizaCon = texto("POLIZA_CON");
  Datos.DanosAje = texto("DANOS_AJE");
  Datos.Observaciones = texto("OBSERVACIONES");
  // Must come after the last field and after the catalogue choices. Copied earlier, it would make
  // a record that has just been opened look changed. A choice dropped for being out of its
  // catalogue is missing from both copies and so does not count as a change.
  foto_ = Datos;
  titulo_ = modo_ == 2 ? QStringLiteral("Editar Accidente") : QStringLiteral("Eliminar Accidente");
}

// Choosing a driver also rewrites the details text, so anything typed there is lost; removing the
// driver empties it.
void TEditorAccidentes::ElegirConductor(int conductor) {
  kit::ElegirOQuitar(ctx_, kit::kConductores, conductor, Datos.Conductor, Datos.SConductor);
  // Looks at Datos.Conductor and not at the argument, since the call above decides whether the
  // choice stands.
  Datos.DatosConductor = Datos.Conductor > 0 ? DatosConductorAccidente(ctx_, conductor) : QString();
}

void TEditorAccidentes::ElegirTaller(int taller) {
  kit::ElegirOQuitar(ctx_, kit::kTalleres, taller, Datos.Taller, Datos.STaller);
}

// Puts an image path in a slot and returns whether it was taken. A bad slot, an empty path or
// delete mode is refused silently; a file that fails the check is refused with a message, and the
// slot keeps what it had.
bool TEditorAccidentes::ElegirImagen(int ranura, const QString& ruta) {
  if (ranura < 0 || ranura >= kImagenesAccidente || ruta.isEmpty() || modo_ == 3) return false;
  if (const QString rechazo = ComprobarImagenAccidente(ruta); !rechazo.isEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), rechazo, common::TipoMensaje::Atencion);
    return false;
  }
  // Only the path is kept, and it reaches the table when Guardar runs.
  Datos.Imagenes[ranura] = ruta;
  return true;
}

QString TEditorAccidentes::ImagenMostrada(int ranura) const {
  if (ranura < 0 || ranura >= kImagenesAccidente) return {};
  // The namespace is needed: inside the class the plain name would find this method, which hides
  // the free function that combines the stored path with the images folder.
  return incidencias::ImagenMostrada(Datos.Imagenes[ranura], ctx_.estado->RutaImagenes());
}

// Follows the same pattern as ElegirImagen for the single attached document, with the check meant
// for documents.
bool TEditorAccidentes::ElegirAnverso(const QString& ruta) {
  if (ruta.isEmpty() || modo_ == 3) return false;
  if (const QString rechazo = ComprobarDocumentoAccidente(ruta); !rechazo.isEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), rechazo, common::TipoMensaje::Atencion);
    return false;
  }
  Datos.Anverso = ruta;
  return true;
}

bool TEditorAccidentes::SalirFechaSalida() const {
  return kit::ComprobarFechaSalida(Datos.EntraTaller, Datos.SaleTaller);
}

// A new accident always counts as changed. Otherwise a change may lie in the fields, in the lines,
// or in a line edit still in progress.
bool TEditorAccidentes::HayCambios() const {
  if (modo_ == 1) return true;
  // HayEdicion is asked first so that Edicion is called only when an edit is open.
  return !(Datos == foto_) || LineasCambiadas() || (HayEdicion() && Edicion().HayCambios());
}

// A valid accident date is required as well as a change; the base class weighs both against the
// mode.
bool TEditorAccidentes::AceptarHabilitado() const {
  return HabilitadoPorModo(Datos.Fecha.isValid(), HayCambios());
}

// Hands the base two callbacks, one for the record's fields and one for its totals, and updates
// the vehicle's state once the record is saved.
void TEditorAccidentes::Guardar() {
  auto campos = [this](TTabla& t) {
    auto texto = [&](const char* campo, const QString& valor) { kit::PonerTextoCampo(t.Campo(campo), valor); };
    auto fecha = [&](const char* campo, const QDate& valor) { kit::PonerFechaCampo(t.Campo(campo), valor); };
    // The vehicle as it is now, its state before this accident changes it.
    const TVehiculoAccidente v = kit::LeerVehiculoDocumento(ctx_, vehiculo_.Codigo);
    // Each choice is stored as a code together with its text, so the accident keeps the plate,
    // make, model and company it had when saved.
    kit::PonerEleccion(t, "MATRICULA", "S_MATRICULA", v.Codigo, v.Matricula);
    kit::PonerEleccion(t, "MARCA", "S_MARCA", v.Marca, v.SMarca);
    kit::PonerEleccion(t, "MODELO", "S_MODELO", v.Modelo, v.SModelo);
    kit::PonerEleccion(t, "EMPRESA", "S_EMPRESA", v.Empresa, v.SEmpresa);
    texto("COD_UNIDAD", v.CodUnidad);
    texto("ESTADO_VEHI", v.Estado);
    t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
    const char* const imagenes[] = {"IMAGEN1", "IMAGEN2", "IMAGEN3", "IMAGEN4"};
    for (int i = 0; i < kImagenesAccidente; ++i) texto(imagenes[i], Datos.Imagenes[i]);
    kit::PonerEleccion(t, "CONDUCTOR", "S_CONDUCTOR", Datos.Conductor, Datos.SConductor);
    kit::PonerEleccion(t, "TALLER", "S_TALLER", Datos.Taller, Datos.STaller);
    fecha("FECHA", Datos.Fecha);
    fecha("ENTRA_TALLER", Datos.EntraTaller);
    fecha("SALE_TALLER", Datos.SaleTaller);
    fecha("COMUNICADO", Datos.Comunicado);
    t.Campo("KILOMETROS").SetAsInteger(Datos.Kilometros);
    t.Campo("HORAS").SetAsFloat(Datos.Horas);
    texto("DATOS_CONDUCTOR", Datos.DatosConductor);
    texto("DANOS_PRO", Datos.DanosPro);
    texto("DESCRIPCION", Datos.Descripcion);
    texto("FACTURA", Datos.Factura);
    texto("ANVERSO", Datos.Anverso);
    texto("MATRICULA_CON", Datos.MatriculaCon);
    texto("MARCA_CON", Datos.MarcaCon);
    texto("MODELO_CON", Datos.ModeloCon);
    texto("PROPIETARIO_CON", Datos.PropietarioCon);
    texto("CONDUCTOR_CON", Datos.ConductorCon);
    texto("DATOS_CONDUC_CON", Datos.DatosConducCon);
    texto("SEGURO_CON", Datos.SeguroCon);
    texto("POLIZA_CON", Datos.PolizaCon);
    texto("DANOS_AJE", Datos.DanosAje);
    texto("OBSERVACIONES", Datos.Observaciones);
    if (Datos.SaleTaller.isValid() && Datos.EntraTaller.isValid()) {
      // Entry and exit on the same day count as one day: a difference of 0 is stored as 1, while
      // an exit two days later is stored as 2. A negative difference is kept out by the date check
      // in AntesDeAceptar.
      const qint64 dias = Datos.EntraTaller.daysTo(Datos.SaleTaller);
      t.Campo("DIAS_TALLER").SetAsInteger(static_cast<int>(dias == 0 ? 1 : dias));
    } else {
      // With either date missing the field is set to null and not to zero, which also removes a
      // count left from an earlier save.
      t.Campo("DIAS_TALLER").Clear();
    }
  };
  // The totals over all the accident's lines of this vehicle.
  auto totales = [this](TTabla& t) {
    // PonerTotalesLineas is given the record as well as the three line tables, and what it returns
    // becomes the grand total.
    t.Campo("TOTAL").SetAsFloat(
        PonerTotalesLineas(t, "HorasRepAccidentes", "RepuAccidentes", "RepExternaAcci"));
  };
  GuardarRegistro(campos, totales);
  // Without an exit date the vehicle is treated as still held by the accident. This has to follow
  // GuardarRegistro: done earlier, the state read for ESTADO_VEHI would already be the changed
  // one.
  kit::PonerEstadoVehiculo(ctx_, vehiculo_.Codigo, !Datos.SaleTaller.isValid(), "1");
  Paso("registro");
}

// Returning false stops the acceptance. On success it also leaves contadores_ set for TrasStock.
bool TEditorAccidentes::AntesDeAceptar() {
  // No negative days in the workshop: the exit is refused before anything is written.
  if (!SalirFechaSalida()) return false;
  // A typed document path passes the same check as a chosen one.
  if (!Datos.Anverso.isEmpty() && Datos.Anverso != foto_.Anverso) {
    // Only a path that differs from the loaded one gets here, so an old accident can still be
    // saved when its document would no longer pass the check.
    if (const QString rechazo = ComprobarDocumentoAccidente(Datos.Anverso); !rechazo.isEmpty()) {
      common::MostrarMensaje(QStringLiteral("Atención"), rechazo, common::TipoMensaje::Atencion);
      return false;
    }
  }
  // A new accident always brings its counters. In an edit they matter only if kilometres or hours
  // differ from the loaded values; an untouched figure compares equal exactly, since it is the
  // same number that was read.
  contadores_ = modo_ == 1 || Datos.Kilometros != km_foto_ || Datos.Horas != horas_foto_;
  return true;
}

// Leaves the counters alone when an edit did not touch them, so correcting a text or a date does
// not recalculate the vehicle's figures.
void TEditorAccidentes::TrasStock() {
  if (contadores_) Contadores();
}

}  // namespace incidencias
