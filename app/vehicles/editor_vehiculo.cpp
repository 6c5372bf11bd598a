/*
 * Edits one vehicle in memory and stores it, with everything that depends on it, in a single
 * transaction. The constructor loads the row, keeps it in edit state and snapshots the values; the
 * setters then change only the working copy, while the tabs write their lines at once through the
 * staging object. Accept checks for duplicates, writes the row first because the other tables need
 * its code, and commits the staged lines last. Cancel, Escape, a failed Accept and plain
 * destruction all end in the same undo. One flag marks the editor as finished, and after that no
 * path writes or undoes again.
 */
#include "app/vehicles/editor_vehiculo.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/calc/ejecutar_si_hay.h"
#include "app/calc/historico.h"
#include "app/calc/renombrar.h"
#include "app/vehicles/combus_vehi.h"
#include "app/warehouse/reintento.h"
#include "common/fichero_elegido.h"
#include "common/mensajes.h"

namespace vehicles {

namespace {

using calc::Ansi;
using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::Texto;

const QString kDuplicado = QStringLiteral("La Matrícula o el Número de Chasis ya existe");

// Where each catalogue lives and how wide the record keeps its text.
struct TDefCatalogo {
  const char* tabla;
  const char* campo;
  // Opciones and Elegir cut longer names to this many characters, so the list shows the same text
  // the record will keep.
  int ancho;
  TValorCatalogo TDatosVehiculo::*valor;  // null for the owner
};

TDefCatalogo Def(TCatalogoVehiculo c) {
  switch (c) {
    case TCatalogoVehiculo::Empresa: return {"Empresas", "EMPRESA", 30, &TDatosVehiculo::empresa};
    case TCatalogoVehiculo::Tipo: return {"TipoVehi", "TIPO_VEHI", 30, &TDatosVehiculo::tipo};
    case TCatalogoVehiculo::Marca: return {"Marcas", "MARCA", 20, &TDatosVehiculo::marca};
    case TCatalogoVehiculo::Modelo: return {"Modelos", "MODELO", 20, &TDatosVehiculo::modelo};
    case TCatalogoVehiculo::Localizacion:
      return {"LocaVehi", "LOCALIZACION", 40, &TDatosVehiculo::localizacion};
    case TCatalogoVehiculo::Propietario: return {"Propietarios", "PROPIETARIO", 40, nullptr};
  }
  // Reached only by a value outside the enumerators, since each case returns.
  throw std::invalid_argument("catalogue");
}

void PonerTexto(engine::TDataSet& f, const char* campo, const QString& v) { f.FieldByName(campo).SetAsString(Ansi(v)); }
// An invalid date is stored as null, so that reading it back gives no date instead of some day
// zero.
void PonerFecha(engine::TDataSet& f, const char* campo, const QDate& d) {
  if (d.isValid()) {
    f.FieldByName(campo).SetAsFloat(calc::DiaMotor(d));
  } else {
    f.FieldByName(campo).Clear();
  }
}
void PonerValor(engine::TDataSet& f, const char* codigo, const char* texto, const TValorCatalogo& v) {
  f.FieldByName(codigo).SetAsInteger(v.codigo);
  PonerTexto(f, texto, v.texto);
}

// In add mode the code is only a forecast for the staged lines: if the last one issued is 119,
// they are keyed by 120. Another user may take that number first, which is why Guardar reads the
// real code after posting and moves the lines to it.
int CodigoInicial(const calc::CalcContext& ctx, TModoVehiculo modo, int codigo) {
  if (modo == TModoVehiculo::Editar) return codigo;
  calc::TTabla matriculas(ctx, TBase::Principal, "Matriculas");
  return matriculas->GetLastAutoIncValue() + 1;
}

// A null flag counts as false; the field is not asked for its value then.
bool Booleano(const engine::TField& f) { return !f.IsNull() && f.AsBoolean(); }

}  // namespace

const std::vector<QString>& EstadosVehiculo() {
  static const std::vector<QString> estados = {
      QStringLiteral("En Servicio"), QStringLiteral("En Taller por Accidente"), QStringLiteral("En Taller por Averia"),
      QStringLiteral("En Taller por Mantenimiento"), QStringLiteral("Baja Definitiva")};
  return estados;
}

// Kilometres take precedence over hours. With 50000 km, 20000 km a year and 10 years the result is
// 200000, whatever the hours; with 0 km, 300 hours and 1000 hours a year it is 10000; with neither
// counter started it is 0.
double VidaUtil(int kilometros, double total_horas, double km_ano, double horas_ano, double anos_vida) {
  if (kilometros >= 1) return km_ano * anos_vida;
  if (total_horas > 0) return horas_ano * anos_vida;
  return 0;
}

// The state is the position in EstadosVehiculo as text, so "4" is the definitive withdrawal. A
// withdrawal date of today or earlier forces it; a future date does not yet. Without a date in
// force "4" falls back to "0", and the state held before the withdrawal is not recovered: "2"
// becomes "4" and then "0".
QString EstadoPorFechaBaja(const QString& estado, const QDate& fecha_baja, const QDate& hoy) {
  if (fecha_baja.isValid() && fecha_baja <= hoy) return QStringLiteral("4");
  return estado == QStringLiteral("4") ? QStringLiteral("0") : estado;
}

// Half-typed input such as "01/02/20__" gives no date, and neither does a complete but impossible
// one such as "31/02/2024", which fromString rejects.
QDate FechaDeTexto(const QString& texto) {
  if (texto.size() != 10 || texto.contains(' ') || texto.contains('_')) return {};
  return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
}

// The staging object is built in the initialiser list because it needs its vehicle code from the
// start: the stored one when editing, the expected one when adding.
TEditorVehiculo::TEditorVehiculo(const calc::CalcContext& ctx, TModoVehiculo modo, int codigo)
    : ctx_(ctx), modo_(modo), etapas_(ctx, CodigoInicial(ctx, modo, codigo), modo == TModoVehiculo::Anadir) {
  if (modo_ == TModoVehiculo::Editar) {
    fila_ = std::make_unique<calc::TTabla>(ctx_, TBase::Principal, "Matriculas");
    (*fila_)->SetFiltered(false);
    // The filter is switched off first, since a filtered table could hide the row being looked
    // for.
    if (!(*fila_)->Locate("CODIGO", codigo)) {
      throw std::runtime_error("Matriculas " + std::to_string(codigo) + " not found");
    }
    (*fila_)->Edit();
    Leer(fila_->t());
    km_anteriores_ = datos_.kilometros;
    // The plate and chassis are kept as stored: Duplicado skips a value that has not changed, and
    // Guardar needs the old plate to find its copies in other tables.
    matricula_inicial_ = datos_.matricula;
    chasis_inicial_ = datos_.num_chasis;
    fecha_alta_completa_ = datos_.fecha_alta.isValid();
  }
  // The snapshots come after loading, so HayCambios starts out false. The second one goes through
  // VehiculoAbierto to carry the same derived fields as later calls.
  original_ = datos_;
  vehiculo_ = LeerVehiculoAbierto(ctx_, etapas_.Vehiculo());
  vehiculo_original_ = VehiculoAbierto();
}

// Refreshes the fields that the editor owns on each call, so a tab sees the current plate or type
// even before they are saved. The main driver and the preferred tanks are left alone because the
// tabs change them here, through the returned reference.
TVehiculoAbierto& TEditorVehiculo::VehiculoAbierto() {
  vehiculo_.codigo = etapas_.Vehiculo();
  vehiculo_.matricula = datos_.matricula.toUpper();
  vehiculo_.cod_unidad = datos_.cod_unidad.toUpper();
  vehiculo_.tipo_vehi = datos_.tipo.codigo;
  vehiculo_.s_tipovehi = datos_.tipo.texto;
  vehiculo_.remolque = datos_.remolque;
  return vehiculo_;
}

TEditorVehiculo::~TEditorVehiculo() {
  if (terminado_) return;
  // Closed without Accept or Cancel: nothing staged may stay behind.
  try {
    // An exception leaving a destructor would end the program, so a failing undo is swallowed
    // here.
    Descartar();
  } catch (...) {
  }
}

QString TEditorVehiculo::Titulo() const {
  return modo_ == TModoVehiculo::Anadir ? QStringLiteral("Añadir Datos Vehículo")
                                        : QStringLiteral("Editar Datos Vehículo");
}

void TEditorVehiculo::Leer(const engine::TDataSet& f) {
  TDatosVehiculo& d = datos_;
  auto valor = [&](const char* codigo, const char* texto) {
    return TValorCatalogo{Entero(f.FieldByName(codigo)), Texto(f.FieldByName(texto))};
  };
  d.empresa = valor("EMPRESA", "S_EMPRESA");
  d.tipo = valor("TIPO_VEHI", "S_TIPOVEHI");
  d.marca = valor("MARCA", "S_MARCA");
  d.modelo = valor("MODELO", "S_MODELO");
  d.localizacion = valor("LOCALIZACION", "S_LOCALIZACION");
  d.cod_unidad = Texto(f.FieldByName("COD_UNIDAD"));
  d.matricula = Texto(f.FieldByName("MATRICULA"));
  d.km_inicio = Entero(f.FieldByName("KM_INICIO"));
  d.kilometros = Entero(f.FieldByName("KILOMETROS"));
  d.horas_inicio = Numero(f.FieldByName("HORAS_INICIO"));
  d.total_horas = Numero(f.FieldByName("TOTAL_HORAS"));
  d.fecha_matricula = calc::Fecha(f.FieldByName("FECHA_MATRICULA"));
  d.fecha_alta = calc::Fecha(f.FieldByName("FECHA_ALTA"));
  d.fecha_baja = calc::Fecha(f.FieldByName("FECHA_BAJA"));
  d.precio_compra = Numero(f.FieldByName("PRECIO_COMPRA"));
  d.remolque = Booleano(f.FieldByName("REMOLQUE"));
  d.estado = Texto(f.FieldByName("ESTADO_VEHI"));
  // A row without a state is taken as "0", the first entry of EstadosVehiculo. As the snapshot is
  // taken later, this default does not count as a change.
  if (d.estado.isEmpty()) d.estado = QStringLiteral("0");
  d.control_mantto = Entero(f.FieldByName("CONTROL_MANTTO"));
  d.num_chasis = Texto(f.FieldByName("NUM_CHASIS"));
  d.carroceria = Texto(f.FieldByName("CARROCERIA"));
  d.descrip_car = Texto(f.FieldByName("DESCRIP_CAR"));
  d.datos_tec = Texto(f.FieldByName("DATOS_TEC"));
  d.observaciones = Texto(f.FieldByName("OBSERVACIONES"));
  d.num_ruedas = Entero(f.FieldByName("NUM_RUEDAS"));
  d.capacidad = Numero(f.FieldByName("CAPACIDAD"));
  d.anos_vida = Numero(f.FieldByName("ANOS_VIDA"));
  d.km_ano = Numero(f.FieldByName("KM_ANO"));
  d.horas_ano = Numero(f.FieldByName("HORAS_ANO"));
  d.vida_util = Numero(f.FieldByName("VIDA_UTIL"));
  d.anverso = Texto(f.FieldByName("ANVERSO"));
  d.carpeta_doc = Texto(f.FieldByName("CARPETA_DOC"));
  d.propietario = PropietarioDeVehiculo(f);
  d.fotos = FotosDeVehiculo(f);
}

// Fills the row but does not post it, leaving Guardar to add the own-fuel flags first. Plate, unit
// and chassis are stored in upper case, the form in which Duplicado compares them.
void TEditorVehiculo::Escribir(engine::TDataSet& f) const {
  const TDatosVehiculo& d = datos_;
  PonerValor(f, "TIPO_VEHI", "S_TIPOVEHI", d.tipo);
  PonerValor(f, "MARCA", "S_MARCA", d.marca);
  PonerValor(f, "MODELO", "S_MODELO", d.modelo);
  PonerValor(f, "EMPRESA", "S_EMPRESA", d.empresa);
  PonerValor(f, "LOCALIZACION", "S_LOCALIZACION", d.localizacion);
  PonerTexto(f, "COD_UNIDAD", d.cod_unidad.toUpper());
  PonerTexto(f, "MATRICULA", d.matricula.toUpper());
  f.FieldByName("KM_INICIO").SetAsInteger(d.km_inicio);
  f.FieldByName("KILOMETROS").SetAsInteger(d.kilometros);
  f.FieldByName("HORAS_INICIO").SetAsFloat(d.horas_inicio);
  f.FieldByName("TOTAL_HORAS").SetAsFloat(d.total_horas);
  PonerFecha(f, "FECHA_MATRICULA", d.fecha_matricula);
  PonerFecha(f, "FECHA_ALTA", d.fecha_alta);
  PonerFecha(f, "FECHA_BAJA", d.fecha_baja);
  f.FieldByName("PRECIO_COMPRA").SetAsFloat(d.precio_compra);
  f.FieldByName("REMOLQUE").SetAsBoolean(d.remolque);
  PonerTexto(f, "S_REMOLQUE", d.remolque ? QStringLiteral("SI") : QStringLiteral("NO"));
  PonerTexto(f, "ESTADO_VEHI", d.estado);
  f.FieldByName("CONTROL_MANTTO").SetAsInteger(d.control_mantto);
  // Taken from the configuration at each save, so an edited vehicle adopts the maintenance type
  // now in force.
  f.FieldByName("TIPO_MANTTO").SetAsInteger(ctx_.Config().Tipo_Mantto);
  PonerTexto(f, "NUM_CHASIS", d.num_chasis.toUpper());
  PonerTexto(f, "CARROCERIA", d.carroceria);
  PonerTexto(f, "DESCRIP_CAR", d.descrip_car);
  PonerTexto(f, "DATOS_TEC", d.datos_tec);
  PonerTexto(f, "OBSERVACIONES", d.observaciones);
  f.FieldByName("NUM_RUEDAS").SetAsInteger(d.num_ruedas);
  f.FieldByName("CAPACIDAD").SetAsFloat(d.capacidad);
  f.FieldByName("ANOS_VIDA").SetAsFloat(d.anos_vida);
  f.FieldByName("KM_ANO").SetAsFloat(d.km_ano);
  f.FieldByName("HORAS_ANO").SetAsFloat(d.horas_ano);
  // Computed afresh instead of using vida_util, which may lag behind if a counter changed without
  // a call to CalcularVidaUtil.
  f.FieldByName("VIDA_UTIL").SetAsFloat(VidaUtil(d.kilometros, d.total_horas, d.km_ano, d.horas_ano, d.anos_vida));
  PonerTexto(f, "ANVERSO", d.anverso);
  PonerTexto(f, "CARPETA_DOC", d.carpeta_doc);
  EscribirPropietario(d.propietario, f);
  // The main driver and the preferred tanks, as the tabs left them.
  f.FieldByName("CONDUCTOR").SetAsInteger(vehiculo_.conductor);
  PonerTexto(f, "S_CONDUCTOR", vehiculo_.s_conductor);
  // The array counts from 0 and the columns from 1: depo_pref[0] goes to DEPO_PREF1.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    f.FieldByName("DEPO_PREF" + n).SetAsInteger(vehiculo_.depo_pref[i].codigo);
    f.FieldByName("S_DEPO_PREF" + n).SetAsString(Ansi(vehiculo_.depo_pref[i].nombre));
  }
  EscribirFotos(d.fotos, f);
  // Set only when adding, so later edits leave the creation date as it was.
  if (modo_ == TModoVehiculo::Anadir) PonerFecha(f, "FECHA_CREAREG", ctx_.Hoy());
  f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
}

// ---- Catalogue values -----------------------------------------------------------

std::vector<TValorCatalogo> TEditorVehiculo::Opciones(TCatalogoVehiculo catalogo) const {
  const TDefCatalogo def = Def(catalogo);
  // Table and column names cannot be query parameters, so they are joined in from Def's fixed
  // texts; values such as the make go in as parameters.
  TConsulta q(ctx_, TBase::Principal,
              {std::string("Select Codigo, ") + def.campo + " Into Memory DbOpciones from " + def.tabla});
  // Models are listed for the make chosen at the moment, so the result changes with datos_.marca;
  // Elegir relies on this after changing the make.
  if (catalogo == TCatalogoVehiculo::Modelo) {
    q.Linea("Where CodMarca = :m");
    q.Param("m").SetAsInteger(datos_.marca.codigo);
  }
  q.Linea(std::string("Order By ") + def.campo);
  engine::TEngineQuery& r = q.Abrir();
  std::vector<TValorCatalogo> opciones;
  for (r.First(); !r.Eof(); r.Next()) {
    QString texto = Texto(r.FieldByName(def.campo));
    if (catalogo == TCatalogoVehiculo::Propietario) texto = texto.trimmed();
    opciones.push_back({Entero(r.FieldByName("CODIGO")), texto.left(def.ancho)});
  }
  return opciones;
}

int TEditorVehiculo::CodigoValor(TCatalogoVehiculo catalogo) const {
  const TDefCatalogo def = Def(catalogo);
  // The owner has no member pointer, because it is held as a larger structure with its own code.
  return def.valor != nullptr ? (datos_.*def.valor).codigo : datos_.propietario.codigo;
}

// Tells whether the chosen code still exists: a vehicle can keep the code and text of an entry
// deleted from its catalogue since. Code 0 or below means nothing chosen and needs no query.
bool TEditorVehiculo::EnCatalogo(TCatalogoVehiculo catalogo) const {
  const TDefCatalogo def = Def(catalogo);
  const int codigo = CodigoValor(catalogo);
  if (codigo <= 0) return false;
  TConsulta q(ctx_, TBase::Principal,
              {std::string("Select Codigo Into Memory DbEsta from ") + def.tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  return !q.q().IsEmpty();
}

// Sets one catalogue value and keeps make and model consistent with each other. A code of 0, or
// one whose row is gone, empties the value. The owner is read as a whole by its own function and
// affects nothing else.
void TEditorVehiculo::Elegir(TCatalogoVehiculo catalogo, int codigo) {
  if (catalogo == TCatalogoVehiculo::Propietario) {
    datos_.propietario = LeerPropietario(ctx_, codigo);
    return;
  }
  const TDefCatalogo def = Def(catalogo);
  TValorCatalogo valor;
  if (codigo > 0) {
    TConsulta q(ctx_, TBase::Principal,
                {std::string("Select Codigo, ") + def.campo + " Into Memory DbElegido from " + def.tabla,
                 "Where Codigo = :c"});
    q.Param("c").SetAsInteger(codigo);
    q.Abrir();
    if (!q.q().IsEmpty()) valor = {codigo, Texto(q.Campo(def.campo)).left(def.ancho)};
  }
  datos_.*def.valor = valor;
  // A model brings its make along. If make 3 is set and the chosen model belongs to make 5, the
  // make becomes 5 through the recursive call, which goes no deeper because a make never calls
  // back.
  if (catalogo == TCatalogoVehiculo::Modelo && valor.codigo > 0) {
    TConsulta q(ctx_, TBase::Principal, {"Select CodMarca Into Memory DbMarca from Modelos", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(valor.codigo);
    q.Abrir();
    const int marca = Entero(q.Campo("CODMARCA"));
    if (marca > 0 && marca != datos_.marca.codigo) {
      Elegir(TCatalogoVehiculo::Marca, marca);
      // The recursive call may have adjusted the model to the new make's list, so the user's
      // choice is put back.
      datos_.modelo = valor;
    }
    return;
  }
  // From here on only a change of make remains: its sole model is taken at once, otherwise the
  // current model stays if the make has it and is emptied if not.
  if (catalogo != TCatalogoVehiculo::Marca) return;
  const std::vector<TValorCatalogo> modelos = Opciones(TCatalogoVehiculo::Modelo);
  if (modelos.size() == 1) {
    datos_.modelo = modelos.front();
    return;
  }
  bool del_modelo = false;
  for (const TValorCatalogo& m : modelos) del_modelo = del_modelo || m.codigo == datos_.modelo.codigo;
  if (!del_modelo) datos_.modelo = {};
}

// ---- Dates, state, counters -----------------------------------------------------

void TEditorVehiculo::CambiarFechaBaja(const QString& texto) {
  // The state follows the date as parsed, so a text that is still incomplete counts as no date and
  // takes a vehicle out of "4".
  datos_.fecha_baja = FechaDeTexto(texto);
  datos_.estado = EstadoPorFechaBaja(datos_.estado, datos_.fecha_baja, ctx_.Hoy());
}

void TEditorVehiculo::CambiarFechaAlta(const QString& texto) {
  datos_.fecha_alta = FechaDeTexto(texto);
  // Remembers whether the entry date was a full one, both on loading and on each change of its
  // text.
  fecha_alta_completa_ = datos_.fecha_alta.isValid();
}

void TEditorVehiculo::CalcularVidaUtil() {
  datos_.vida_util = VidaUtil(datos_.kilometros, datos_.total_horas, datos_.km_ano, datos_.horas_ano, datos_.anos_vida);
}

// ---- Pictures and documents -----------------------------------------------------

QString TEditorVehiculo::ElegirFoto(int slot, const QString& fichero) {
  // The slot indexes a fixed array, so a wrong one raises before anything is read. A returned text
  // is the reason for refusal and leaves the previous picture in place; an empty one means it was
  // taken.
  if (slot < 0 || slot >= kFotosVehiculo) throw std::out_of_range("picture slot");
  const TFotoVehiculo foto = FotoDeFichero(fichero);
  QString rechazo = ComprobarFoto(foto);
  if (rechazo.isEmpty()) datos_.fotos[slot] = foto;
  return rechazo;
}

void TEditorVehiculo::EliminarFoto(int slot) {
  if (slot < 0 || slot >= kFotosVehiculo) throw std::out_of_range("picture slot");
  // Only the name is emptied here; the slot's other data is not touched.
  datos_.fotos[slot].nombre.clear();
}

QString TEditorVehiculo::ElegirDocumento(const QString& fichero) {
  // A path typed into the field need not exist yet (the documents may be
  // copied there later).
  QString rechazo = common::ComprobarRutaElegida(fichero, {.ancho = kAnchoRutaDocumento, .existe = false});
  if (rechazo.isEmpty()) datos_.anverso = fichero;
  return rechazo;
}

// Follows the same rule as ElegirDocumento, but asks for a folder: the path may be missing on
// disk, and a refused one leaves the old value.
QString TEditorVehiculo::ElegirCarpetaDocumentos(const QString& carpeta) {
  QString rechazo =
      common::ComprobarRutaElegida(carpeta, {.ancho = kAnchoRutaDocumento, .existe = false, .carpeta = true});
  if (rechazo.isEmpty()) datos_.carpeta_doc = carpeta;
  return rechazo;
}

// ---- Accept rule ----------------------------------------------------------------

bool TEditorVehiculo::HayCambios() const {
  // These two are changed by the tabs outside datos_, so the comparison below would miss them. The
  // other fields of the open vehicle are derived from datos_ and need no check here.
  if (vehiculo_.conductor != vehiculo_original_.conductor || vehiculo_.depo_pref != vehiculo_original_.depo_pref) {
    return true;
  }
  // Works on copies, so that blanking the company for the comparison leaves the real values
  // intact.
  TDatosVehiculo actual = datos_;
  TDatosVehiculo antes = original_;
  // Without companies in use the company is not compared.
  if (!ctx_.Config().Empre_Activa) actual.empresa = antes.empresa = {};
  return !(actual == antes) || etapas_.HayCambios();
}

// Adding needs a plate that is not just blanks, a type, a make and a model; editing needs only
// some change, staged lines included. A finished editor accepts nothing.
bool TEditorVehiculo::AceptarHabilitado() const {
  if (terminado_) return false;
  if (modo_ == TModoVehiculo::Anadir) {
    const TDatosVehiculo& d = datos_;
    return !d.matricula.trimmed().isEmpty() && d.tipo.codigo > 0 && d.marca.codigo > 0 && d.modelo.codigo > 0;
  }
  return HayCambios();
}

// ---- Accept ---------------------------------------------------------------------

bool TEditorVehiculo::Duplicado() const {
  // Both sides are compared in upper case, so retyping "1234abc" as "1234ABC" is not a new plate
  // and needs no query.
  const QString matricula = datos_.matricula.toUpper();
  const QString chasis = datos_.num_chasis.toUpper();
  const bool nuevo = modo_ == TModoVehiculo::Anadir;
  auto existe = [&](const char* campo, const QString& valor) {
    TConsulta q(ctx_, TBase::Principal,
                {std::string("Select Codigo Into Memory BdTabla from Matriculas"),
                 std::string("Where ") + campo + " = :v and Codigo <> :c"});
    q.Param("v").SetAsString(Ansi(valor));
    // An edited vehicle leaves itself out of the search. A new one passes 0 and not its expected
    // code, because another user's row may hold that code by now and must still be found.
    q.Param("c").SetAsInteger(nuevo ? 0 : etapas_.Vehiculo());
    q.Abrir();
    return !q.q().IsEmpty();
  };
  if ((nuevo || matricula != matricula_inicial_.toUpper()) && existe("Matricula", matricula)) return true;
  // An empty chassis number is not checked, so several vehicles may lack one.
  return !chasis.isEmpty() && (nuevo || chasis != chasis_inicial_.toUpper()) && existe("Num_Chasis", chasis);
}

// Has to run inside the transaction that Aceptar opens: it writes many tables and undoes nothing
// itself when a step throws. The set collects the tables it wrote, to be kept for the caller at
// the end.
void TEditorVehiculo::Guardar() {
  const bool nuevo = modo_ == TModoVehiculo::Anadir;
  const QString matricula = datos_.matricula.toUpper();
  const QString estado = datos_.estado;
  calc::TTablasEscritas escritas = {"Matriculas"};

  // The vehicle row.
  std::unique_ptr<calc::TTabla> nueva;
  // Points to the row held since opening or, when adding, to a table that lives only for this
  // call.
  calc::TTabla* tabla = fila_.get();
  if (nuevo) {
    nueva = std::make_unique<calc::TTabla>(ctx_, TBase::Principal, "Matriculas");
    tabla = nueva.get();
    (*tabla)->Append();
  } else if ((*tabla)->State() != engine::TDataSetState::dsEdit) {
    // A rolled-back Accept left the row unlocked.
    (*tabla)->SetFiltered(false);
    // The row has to be found again before it can be edited, and it may have been deleted in the
    // meantime.
    if (!(*tabla)->Locate("CODIGO", etapas_.Vehiculo())) throw std::runtime_error("the vehicle no longer exists");
    (*tabla)->Edit();
  }
  Escribir(tabla->t());
  // Own-fuel flags from the vehicle's fuel lines: a stored vehicle's go
  // with its row, a new one's once it has its code.
  if (!nuevo) {
    // The flags can go in before Post here, because a stored vehicle's fuel lines already carry
    // its final code.
    const std::array<bool, 3> propio = CombusPropioVehiculo(ctx_, etapas_.Vehiculo());
    const char* const campos[] = {"COMBUS_PROPIO", "COMBUS_PROPIO2", "COMBUS_PROPIO3"};
    for (std::size_t i = 0; i < propio.size(); ++i) tabla->Campo(campos[i]).SetAsBoolean(propio[i]);
  }
  (*tabla)->Post();
  // Read after Post, when a new row has its definitive code; from here on everything uses this one
  // and not the forecast.
  const int codigo = Entero(tabla->Campo("CODIGO"));
  // An optional hook, called with the row posted but its dependents not yet written.
  if (TrasGrabarFila) TrasGrabarFila();

  // A new vehicle's lines follow the code it got.
  if (nuevo) etapas_.Reasignar(codigo);

  if (nuevo) {
    // Asked only after Reasignar: until then the fuel lines carry the expected code, and a search
    // by the real one would miss them. The row is already posted, so the flags need an update of
    // their own.
    const std::array<bool, 3> propio = CombusPropioVehiculo(ctx_, codigo);
    TConsulta u(ctx_, TBase::Principal,
                {"Update Matriculas Set Combus_Propio = :p1, Combus_Propio2 = :p2, Combus_Propio3 = :p3",
                 "Where Codigo = :c"});
    u.Param("p1").SetAsBoolean(propio[0]);
    u.Param("p2").SetAsBoolean(propio[1]);
    u.Param("p3").SetAsBoolean(propio[2]);
    u.Param("c").SetAsInteger(codigo);
    u.Ejecutar();
  }

  // The state copies: route sheets (with the modify right), mounted
  // equipment; the trailer row.
  // (Each only where it finds rows: most vehicles have none to change.)
  if (ctx_.estado->fModificar()) {
    // In SQL a comparison with null is not true, so rows without a state need the separate test to
    // be updated as well. Rows that already have the state are left out.
    const calc::TSentenciaSiHay s{"HojasRuta", "Update HojasRuta Set Estado_Vehi = :EstadoVehi",
                                  "Where Matricula = :CodMatricula and (Estado_Vehi <> :EstadoVehi or Estado_Vehi Is Null)"};
    const auto donde = [&](TConsulta& q) {
      q.Param("EstadoVehi").SetAsString(Ansi(estado));
      q.Param("CodMatricula").SetAsInteger(codigo);
    };
    if (calc::EjecutarSiHay(ctx_, TBase::Principal, s, donde) > 0) escritas.insert("HojasRuta");
  }
  {
    const calc::TSentenciaSiHay s{"Equipos1", "Update Equipos1 SET I_Estado_Vehi = :EstadoVehi",
                                  "Where Matri_Vehi = :CodMatri"};
    // The condition and the change are bound apart, because the state appears only in the SET
    // part; this table keeps it as a number, so "4" is written as 4.
    const auto donde = [&](TConsulta& q) { q.Param("CodMatri").SetAsInteger(codigo); };
    const auto cambio = [&](TConsulta& q) { q.Param("EstadoVehi").SetAsInteger(estado.toInt()); };
    if (calc::EjecutarSiHay(ctx_, TBase::Principal, s, donde, cambio) > 0) escritas.insert("Equipos1");
  }
  {
    // Deleting first and adding again covers each case: a vehicle that stops being a trailer loses
    // its row, and one that stays a trailer gets current data without a second row.
    const calc::TSentenciaSiHay s{"Remolques", "Delete from Remolques", "Where Cod_Matri = :CodMatri"};
    calc::EjecutarSiHay(ctx_, TBase::Principal, s, [&](TConsulta& q) { q.Param("CodMatri").SetAsInteger(codigo); });
    if (datos_.remolque) {
      calc::TTabla remolques(ctx_, TBase::Principal, "Remolques");
      remolques->Append();
      PonerTexto(remolques.t(), "MATRICULA", matricula);
      remolques.Campo("KILOMETROS").SetAsInteger(datos_.kilometros);
      remolques.Campo("COD_MATRI").SetAsInteger(codigo);
      PonerValor(remolques.t(), "EMPRESA", "S_EMPRESA", datos_.empresa);
      PonerTexto(remolques.t(), "COD_UNIDAD", datos_.cod_unidad.toUpper());
      PonerTexto(remolques.t(), "ESTADO_VEHI", estado);
      remolques.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
      remolques->Post();
    }
    escritas.insert("Remolques");
  }

  // A new vehicle inherits the intervals of its make and model (or type):
  // per task the source row with the lowest code.
  const int tipo_mantto = ctx_.Config().Tipo_Mantto;
  // Trailers inherit nothing, and neither does a vehicle under any other maintenance type. Type 0
  // searches by make and model, type 2 by vehicle type.
  if (nuevo && !datos_.remolque && (tipo_mantto == 0 || tipo_mantto == 2)) {
    TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbTabla from IntervalosMantto"});
    if (tipo_mantto == 0) {
      q.Linea("Where Marca = :CodMarca and Modelo = :CodModelo");
      q.Param("CodMarca").SetAsInteger(datos_.marca.codigo);
      q.Param("CodModelo").SetAsInteger(datos_.modelo.codigo);
    } else {
      q.Linea("Where Tipo_Vehi = :CodTipoVehi");
      q.Param("CodTipoVehi").SetAsInteger(datos_.tipo.codigo);
    }
    engine::TEngineQuery& r = q.Abrir();
    // Many vehicles of the same make and model may each have a row for a task. If task 7 appears
    // in rows 40, 31 and 52, only 31 is copied, so the new vehicle gets one interval per task.
    std::map<int, int> primera;  // task -> lowest CODIGO
    for (r.First(); !r.Eof(); r.Next()) {
      const int tarea = Entero(r.FieldByName("TAREA"));
      const int fila = Entero(r.FieldByName("CODIGO"));
      const auto it = primera.find(tarea);
      if (it == primera.end() || fila < it->second) primera[tarea] = fila;
    }
    if (!primera.empty()) {
      calc::TTabla intervalos(ctx_, TBase::Principal, "IntervalosMantto");
      for (const auto& [tarea, fila] : primera) {
        // Moves the result back to the chosen row, because the loop above left it at the end.
        r.Locate("CODIGO", fila);
        intervalos->Append();
        // The code is left out so that the copy gets its own; the vehicle's code, plate and sample
        // flag are then overwritten, as they still belong to the source.
        calc::CopiarCamposIguales(r, intervalos.t(), {"CODIGO"});
        intervalos.Campo("MATRICULA").SetAsInteger(codigo);
        PonerTexto(intervalos.t(), "S_MATRICULA", matricula);
        intervalos.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
        intervalos->Post();
      }
      escritas.insert("IntervalosMantto");
    }
  }

  // The plate text in the tables that copy it.
  if (!nuevo && matricula != matricula_inicial_) {
    escritas.merge(calc::RenombrarValorEnTablas(ctx_, matricula, matricula_inicial_, "Matricula"));
  }
  etapas_.ActualizarMatricula(matricula);

  // History: the vehicle's copy and the renewed tools.
  if (!nuevo) {
    calc::CopiarRegistroMatri(ctx_, codigo);
    escritas.insert("HistoMatriculas");
  }
  // The archive is made from the journal's "R" rows, so it comes before the staged lines are
  // confirmed.
  etapas_.ArchivarRenovaciones();
  escritas.insert("HistoDotacion");

  // Stock and issues of the tools, staged lines committed.
  escritas.merge(etapas_.Confirmar());
  km_actuales_ = datos_.kilometros;
  // Provisional until the commit: if that fails, Descartar replaces this set with the one its undo
  // returns.
  escritas_ = std::move(escritas);
}

// Returns true once stored. False means either a finished editor or a duplicate, and after a
// duplicate the editor stays open with its row and staged lines untouched, so the user can correct
// the plate and try again. Other failures throw and leave it finished.
bool TEditorVehiculo::Aceptar() {
  if (terminado_) return false;
  const bool nuevo = modo_ == TModoVehiculo::Anadir;
  bool duplicado = false;
  try {
    // Its scope ends with the try block, so on an exception the transaction is over before the
    // handler starts the undo; otherwise the undo would be rolled back with it.
    calc::TUnidadTrabajo uow(ctx_);
    duplicado = Duplicado();
    if (!duplicado) {
      Guardar();
      uow.Confirmar();
    }
  } catch (const std::exception& e) {
    // A step that already raised this error type carries the underlying cause, which is taken out
    // so that the final error does not wrap one user text in another.
    const auto* paso = dynamic_cast<const calc::EErrorAceptar*>(&e);
    const std::string causa = paso != nullptr ? paso->Causa() : std::string(e.what());
    // Everything the Accept wrote is rolled back; the tabs' lines go back
    // as Cancel leaves them and the editor closes.
    try {
      Descartar();
    } catch (...) {
    }
    throw calc::EErrorAceptar(nuevo ? "Error al AÑADIR registro." : "Error al EDITAR registro.", causa);
  }
  // Told once the transaction is over: a message waiting for the user holds
  // nothing open on the server.
  if (duplicado) {
    common::MostrarMensaje(QStringLiteral("Atención"), kDuplicado, common::TipoMensaje::Atencion);
    return false;
  }
  LiberarFila();
  terminado_ = true;
  aceptado_ = true;
  return true;
}

// ---- Cancel ---------------------------------------------------------------------

void TEditorVehiculo::LiberarFila() {
  // Cancel is called only in edit state, the one that holds the row; after a successful Post there
  // is nothing to give up and the table is just closed.
  if (fila_ && (*fila_)->State() == engine::TDataSetState::dsEdit) (*fila_)->Cancel();
  fila_.reset();
}

void TEditorVehiculo::Descartar() {
  // Set before the work, so that if the undo throws, the destructor does not run it a second time.
  terminado_ = true;
  LiberarFila();
  // After a rolled-back Accept the lines carry the expected code again.
  etapas_.OlvidarReasignacion();
  escritas_ = etapas_.Deshacer();
}

// True means the dialog may close. Without changes it closes unasked, but still through Descartar,
// which releases the row.
bool TEditorVehiculo::Cancelar() {
  if (terminado_) return true;
  if (HayCambios() &&
      !common::MostrarPregunta(QStringLiteral("Atención"), QStringLiteral("¿Desea cancelar las modificaciones realizadas?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  Descartar();
  return true;
}

// Unlike Cancelar, this asks even when nothing has changed, as the key is easily pressed by
// accident.
bool TEditorVehiculo::Escape() {
  if (terminado_) return true;
  if (!common::MostrarPregunta(QStringLiteral("Cerrar diálogo"),
                               QStringLiteral("¿Desea cerrar el diálogo sin guardar los cambios?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  Descartar();
  return true;
}

// The constructor takes the row for editing and can therefore fail while someone else holds it, so
// the whole construction is what gets retried. Callers must expect null when the retry is given
// up.
std::unique_ptr<TEditorVehiculo> AbrirEdicionVehiculo(const calc::CalcContext& ctx, TModoVehiculo modo, int codigo) {
  std::unique_ptr<TEditorVehiculo> editor;
  if (!warehouse::ConReintento([&] { editor = std::make_unique<TEditorVehiculo>(ctx, modo, codigo); })) return nullptr;
  return editor;
}

}  // namespace vehicles
