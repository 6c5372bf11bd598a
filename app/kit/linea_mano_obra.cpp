/*
 * Holds the state behind the dialog for one labour line and turns it into a table row. Mostrar
 * fills the public fields, the dialog changes them, and Aceptar hands AceptarLinea a callback that
 * copies them into the record. Money is recomputed by Importes from those fields on each call, so
 * the enabling test and the stored row follow the same rule. In edit mode Mostrar has to run
 * before AceptarHabilitado, which compares the fields with the snapshot taken there.
 */
#include "app/kit/linea_mano_obra.h"

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace kit {

namespace {

// Zero and negative values share one text, so the snapshot comparison treats them as equal.
QString Texto2(double v) { return v > 0 ? common::FormatearImporte(v) : QStringLiteral("0,00"); }

}  // namespace

TLineaManoObra::TLineaManoObra(const calc::CalcContext& ctx, IDocumentoLineas& documento,
                               const TDescripcionLineas& desc, int modo, int linea)
    : ctx_(ctx), documento_(documento), desc_(desc), modo_(modo), linea_(linea) {}

// The codes are turned into rates on each call, and the description picks the rule. Under
// ImportesManoObra, 2 hours at 30 count as 60 even if Importe holds 50.
app::shell::TLineMoney TLineaManoObra::Importes() const {
  return desc_.mano_obra(Horas, Precio, Importe, TasaDescuento(ctx_, TipoDescuento), TasaImpuesto(ctx_, TipoImpuesto));
}

// Snapshot for detecting edits: it compares what the user would see, not raw doubles. The
// operator's code is not part of it, only the name.
std::array<QString, 8> TLineaManoObra::Textos() const {
  return {SOperario, Fecha.isValid() ? Fecha.toString("dd/MM/yyyy") : QStringLiteral("  /  /    "),
          Texto2(Horas), Texto2(Precio), Texto2(Importe), QString::number(TipoDescuento),
          QString::number(TipoImpuesto), Notas};
}

void TLineaManoObra::Mostrar() {
  try {
    if (modo_ == 1) {
      titulo_ = QStringLiteral("Añadir Horas Reparación");
      Fecha = FechaLineaNueva(ctx_, documento_);
      // Without a default tax the tax chosen stays (Continuar keeps it).
      if (const int impuesto = ImpuestoPorDefecto(ctx_); desc_.impuesto_por_defecto && impuesto > 0) {
        TipoImpuesto = impuesto;
      }
      // A new line has no row to read, so the query below is for editing and deleting.
      return;
    }
    titulo_ = modo_ == 2 ? QStringLiteral("Editar Horas Reparación") : QStringLiteral("Eliminar Horas Reparación");
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {std::string("Select * Into Memory DbLinea from ") + desc_.tabla, "Where Codigo = :c"});
    q.Param("c").SetAsInteger(linea_);
    q.Abrir();
    // Thrown so that a row that is gone takes the same path as a failed query.
    if (q.q().IsEmpty()) throw std::runtime_error("Labour line not found");
    Operario = calc::Entero(q.Campo("OPERARIO"));
    SOperario = calc::Texto(q.Campo("S_OPERARIO")).left(40);
    Fecha = calc::Fecha(q.Campo("FECHA"));
    Horas = calc::Numero(q.Campo("HORAS_TRABAJO"));
    Precio = calc::Numero(q.Campo("PRECIO_HORA"));
    Importe = calc::Numero(q.Campo("IMPORTE"));
    TipoDescuento = calc::Entero(q.Campo(desc_.tipo_descuento));
    TipoImpuesto = calc::Entero(q.Campo(desc_.tipo_impuesto));
    Notas = calc::Texto(q.Campo("NOTAS"));
    if (modo_ == 2) {
      // Taken only after every field is loaded; an earlier snapshot would make an untouched line
      // look edited.
      cargado_ = Textos();
      documento_.Edicion().AnotarLinea(TablaLineas(documento_.Edicion().Tipo(), desc_.tabla), linea_,
                                       calc::TAccionLinea::Modificar, desc_.marca_modificado);
    }
  } catch (...) {
    // Fields assigned before the failure keep their loaded values; the message depends on the
    // mode.
    common::tExcepcion::Registrar(std::current_exception(), ErrorAlIntentar(modo_));
  }
}

// With either factor at 0 or below, the typed amount stays: 1.5 hours at 20 set 30, while 0 hours
// leave Importe alone.
void TLineaManoObra::SalirHorasPrecio() {
  if (Horas > 0 && Precio > 0) Importe = Horas * Precio;
}

// An unknown code changes nothing. A person without a price sets Precio to 0 but keeps the current
// amount.
void TLineaManoObra::ElegirOperario(int persona) {
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbPersona from Conductores", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(persona);
  q.Abrir();
  if (q.q().IsEmpty()) return;
  Operario = persona;
  SOperario = calc::Texto(q.Campo("CONDUCTOR")).left(40);
  const double precio = calc::Numero(q.Campo("PRECIO_HORA"));
  Precio = precio > 0 ? precio : 0;
  if (precio > 0) Importe = Horas * precio;
  // Two people can share a name and price, which Textos could not tell apart, so the pick itself
  // counts as a change.
  if (modo_ == 2) operario_cambiado_ = true;
}

// The hours stay, so picking another operator can price them again.
void TLineaManoObra::QuitarOperario() {
  Operario = 0;
  SOperario.clear();
  Precio = 0;
  Importe = 0;
}

bool TLineaManoObra::AceptarHabilitado() const {
  switch (modo_) {
    case 1: return Fecha.isValid() && (!desc_.exige_importe || Importes().Importe > 0);
    case 2: return Textos() != cargado_ || operario_cambiado_;
    default: return true;
  }
}

bool TLineaManoObra::Aceptar() {
  return AceptarLinea(ctx_, documento_, desc_.tabla, modo_, linea_, [this](calc::TTabla& t) {
    const app::shell::TLineMoney m = Importes();
    if (Fecha.isValid()) {
      t.Campo("FECHA").SetAsFloat(calc::DiaMotor(Fecha));
    } else {
      t.Campo("FECHA").Clear();
    }
    t.Campo("OPERARIO").SetAsInteger(Operario);
    t.Campo("S_OPERARIO").SetAsString(calc::Ansi(SOperario));
    t.Campo("HORAS_TRABAJO").SetAsFloat(Horas);
    t.Campo("PRECIO_HORA").SetAsFloat(Precio);
    // Stores the amount the rule settled on, which can differ from the one typed in Importe.
    t.Campo("IMPORTE").SetAsFloat(app::shell::Real(m.Importe));
    t.Campo(desc_.tipo_descuento).SetAsInteger(TipoDescuento);
    t.Campo("DESCUENTO").SetAsFloat(app::shell::Real(m.Descuento));
    t.Campo("BASE_IMPONIBLE").SetAsFloat(app::shell::Real(m.BaseImponible));
    t.Campo(desc_.tipo_impuesto).SetAsInteger(TipoImpuesto);
    t.Campo("IMPUESTOS").SetAsFloat(app::shell::Real(m.Impuestos));
    t.Campo("TOTAL").SetAsFloat(app::shell::Real(m.Total));
    t.Campo("NOTAS").SetAsString(calc::Ansi(Notas));
  }, desc_.marca_modificado);
}

// Works only in add mode and stops if Aceptar fails, leaving the typed values in place.
bool TLineaManoObra::Continuar() {
  if (modo_ != 1 || !Aceptar()) return false;
  Operario = 0;
  SOperario.clear();
  Horas = Precio = Importe = 0;
  Notas.clear();
  linea_ = 0;
  // The rates chosen stay for the next line.
  const int impuesto = TipoImpuesto;
  // Mostrar sets the date again and may put the default tax over the chosen one, hence the copy
  // taken before and restored after.
  Mostrar();
  TipoImpuesto = impuesto;
  return true;
}

std::vector<std::pair<int, QString>> TodasLasPersonas(const calc::CalcContext& ctx) {
  std::vector<std::pair<int, QString>> r;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbOperarios from Conductores Order By Conductor"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    r.emplace_back(calc::Entero(q.Campo("CODIGO")), calc::Texto(q.Campo("CONDUCTOR")));
  }
  return r;
}

}  // namespace kit
