/*
 * Holds the state behind the dialog for one line of outside workshop work, with separate labour
 * and materials money. Mostrar fills the fields from the document's defaults or from the stored
 * row, the dialog edits them, and Aceptar passes AceptarLinea a callback that writes them to the
 * record. The free function ImportesTrabajoExterno does the arithmetic, and the class supplies its
 * fields and the rates of its four codes. In edit mode Mostrar also keeps the starting amounts and
 * texts, which AceptarHabilitado needs for its comparison.
 */
#include "app/kit/linea_trabajo_externo.h"

#include "common/excepciones.h"

namespace kit {

// Only the labour block goes through the replaceable rule; materials have no hours or price, so
// their amount is used as typed. Each block gets its own discount and tax before the sum: a labour
// total of 60 and a materials total of 40 give 100.
TImportesTrabajoExterno ImportesTrabajoExterno(double horas, double precio, double importe_mob, double importe_mat,
                                               double dto_mob, double imp_mob, double dto_mat, double imp_mat,
                                               TReglaManoObra mano_obra) {
  TImportesTrabajoExterno r;
  r.Mob = mano_obra(horas, precio, importe_mob, dto_mob, imp_mob);
  r.Mat = app::shell::LineMoney(app::shell::Moneda(importe_mat), app::shell::Moneda(dto_mat),
                                app::shell::Moneda(imp_mat));
  r.Total = r.Mob.Total + r.Mat.Total;
  return r;
}

TLineaTrabajoExterno::TLineaTrabajoExterno(const calc::CalcContext& ctx, IDocumentoLineas& documento,
                                           const TDescripcionLineas& desc, int modo, int linea)
    : ctx_(ctx), documento_(documento), desc_(desc), modo_(modo), linea_(linea) {}

// The rates go in as labour discount, labour tax, materials discount, materials tax. All are
// doubles, so the compiler would not notice a swapped pair.
TImportesTrabajoExterno TLineaTrabajoExterno::Importes() const {
  return ImportesTrabajoExterno(HorasTaller, PrecioHora, ImporteMob, ImporteMat, TasaDescuento(ctx_, TipoDesctoMob),
                                TasaImpuesto(ctx_, TipoImpuMob), TasaDescuento(ctx_, TipoDesctoMat),
                                TasaImpuesto(ctx_, TipoImpuMat), desc_.mano_obra);
}

// Covers the part of the line that has no effect on money; amounts are compared separately through
// cargado_. An invalid date adds an empty piece, so filling in or clearing a date shows as a
// change.
QString TLineaTrabajoExterno::TextoCargado() const {
  return STaller + "|" + FechaIni.toString() + "|" + FechaFin.toString() + "|" + Trabajo;
}

void TLineaTrabajoExterno::Mostrar() {
  try {
    if (modo_ == 1) {
      titulo_ = QStringLiteral("Añadir Trabajo Taller Externo");
      FechaIni = FechaLineaNueva(ctx_, documento_);
      // Code and name are taken as a pair so that they describe the same workshop; ElegirTaller
      // can replace both later.
      std::tie(Taller, STaller) = documento_.TallerDocumento();
      if (const int impuesto = ImpuestoPorDefecto(ctx_); desc_.impuesto_por_defecto && impuesto > 0) {
        // One default serves both blocks, though each keeps its own code and can be changed apart.
        // Without a positive default the codes stay as they were.
        TipoImpuMob = TipoImpuMat = impuesto;
      }
      return;
    }
    titulo_ = modo_ == 2 ? QStringLiteral("Editar Trabajo Taller Externo") : QStringLiteral("Eliminar Trabajo Taller Externo");
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {std::string("Select * Into Memory DbLinea from ") + desc_.tabla, "Where Codigo = :c"});
    q.Param("c").SetAsInteger(linea_);
    q.Abrir();
    // Leaves through the catch below, so a missing row is reported like any other failure to open
    // the line.
    if (q.q().IsEmpty()) throw std::runtime_error("External work line not found");
    Taller = calc::Entero(q.Campo("TALLER"));
    STaller = calc::Texto(q.Campo("S_TALLER")).left(40);
    FechaIni = calc::Fecha(q.Campo("FECHA_INI"));
    FechaFin = calc::Fecha(q.Campo("FECHA_FIN"));
    Trabajo = calc::Texto(q.Campo("TRABAJO"));
    HorasTaller = calc::Numero(q.Campo("HORAS_TALLER"));
    PrecioHora = calc::Numero(q.Campo("PRECIO_HORA"));
    ImporteMob = calc::Numero(q.Campo("IMPORTE_MOB"));
    ImporteMat = calc::Numero(q.Campo("IMPORTE_MAT"));
    // The code columns are named by the description because they can differ between kinds of
    // document, while the amount columns have fixed names.
    TipoDesctoMob = calc::Entero(q.Campo(desc_.tipo_descuento));
    TipoImpuMob = calc::Entero(q.Campo(desc_.tipo_impuesto));
    TipoDesctoMat = calc::Entero(q.Campo(desc_.tipo_descuento_mat));
    TipoImpuMat = calc::Entero(q.Campo(desc_.tipo_impuesto_mat));
    if (modo_ == 2) {
      // The baseline is recomputed from the loaded fields, not read from the stored totals. Both
      // sides of the later comparison therefore use the same rule and rates, and rounding in the
      // table cannot look like an edit.
      cargado_ = Importes();
      cargado_texto_ = TextoCargado();
      // Journalled before the user can accept anything, while the row still holds its stored
      // values.
      documento_.Edicion().AnotarLinea(TablaLineas(documento_.Edicion().Tipo(), desc_.tabla), linea_,
                                       calc::TAccionLinea::Modificar, desc_.marca_modificado);
    }
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), ErrorAlIntentar(modo_));
  }
}

// A code that is not found leaves the current workshop in place. Hours, price and amounts are not
// touched by the choice.
void TLineaTrabajoExterno::ElegirTaller(int taller) {
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbTaller from Talleres", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(taller);
  q.Abrir();
  if (q.q().IsEmpty()) return;
  Taller = taller;
  STaller = calc::Texto(q.Campo("TALLER")).left(40);
}

bool TLineaTrabajoExterno::AceptarHabilitado() const {
  const TImportesTrabajoExterno ahora = Importes();
  switch (modo_) {
    case 1:
      // The exit date and the workshop with a positive total are demanded only by descriptions
      // that ask for them; the entry date is required for each new line.
      return FechaIni.isValid() && (!desc_.exige_fecha_salida || FechaFin.isValid()) &&
             (!desc_.exige_importe || (Taller > 0 && ahora.Total > 0));
    case 2:
      // Money is checked on the total and on each block's amount, so moving 10 from labour to
      // materials counts even when the total stays equal.
      return ahora.Total != cargado_.Total || ahora.Mob.Importe != cargado_.Mob.Importe ||
             ahora.Mat.Importe != cargado_.Mat.Importe || TextoCargado() != cargado_texto_;
    default: return true;
  }
}

bool TLineaTrabajoExterno::Aceptar() {
  return AceptarLinea(ctx_, documento_, desc_.tabla, modo_, linea_, [this](calc::TTabla& t) {
    // Computed once, so all the amounts written below come from the same set of rates.
    const TImportesTrabajoExterno m = Importes();
    auto fecha = [&](const char* campo, const QDate& d) {
      if (d.isValid()) {
        t.Campo(campo).SetAsFloat(calc::DiaMotor(d));
      } else {
        // A missing date is stored as an empty field, not as a day number.
        t.Campo(campo).Clear();
      }
    };
    t.Campo("TALLER").SetAsInteger(Taller);
    t.Campo("S_TALLER").SetAsString(calc::Ansi(STaller));
    fecha("FECHA_INI", FechaIni);
    fecha("FECHA_FIN", FechaFin);
    t.Campo("TRABAJO").SetAsString(calc::Ansi(Trabajo));
    t.Campo("HORAS_TALLER").SetAsFloat(HorasTaller);
    t.Campo("PRECIO_HORA").SetAsFloat(PrecioHora);
    // The amount written is the rule's result, so hours and price can override what was typed in
    // ImporteMob.
    t.Campo("IMPORTE_MOB").SetAsFloat(app::shell::Real(m.Mob.Importe));
    t.Campo(desc_.tipo_descuento).SetAsInteger(TipoDesctoMob);
    t.Campo("DESCUENTO_MOB").SetAsFloat(app::shell::Real(m.Mob.Descuento));
    t.Campo("BASE_IMPONIBLE_MOB").SetAsFloat(app::shell::Real(m.Mob.BaseImponible));
    t.Campo(desc_.tipo_impuesto).SetAsInteger(TipoImpuMob);
    t.Campo("IMPUESTOS_MOB").SetAsFloat(app::shell::Real(m.Mob.Impuestos));
    t.Campo("TOTAL_MOB").SetAsFloat(app::shell::Real(m.Mob.Total));
    t.Campo("IMPORTE_MAT").SetAsFloat(app::shell::Real(m.Mat.Importe));
    t.Campo(desc_.tipo_descuento_mat).SetAsInteger(TipoDesctoMat);
    t.Campo("DESCUENTO_MAT").SetAsFloat(app::shell::Real(m.Mat.Descuento));
    t.Campo("BASE_IMPONIBLE_MAT").SetAsFloat(app::shell::Real(m.Mat.BaseImponible));
    t.Campo(desc_.tipo_impuesto_mat).SetAsInteger(TipoImpuMat);
    t.Campo("IMPUESTOS_MAT").SetAsFloat(app::shell::Real(m.Mat.Impuestos));
    t.Campo("TOTAL_MAT").SetAsFloat(app::shell::Real(m.Mat.Total));
    t.Campo("TOTAL").SetAsFloat(app::shell::Real(m.Total));
  }, desc_.marca_modificado);
}

}  // namespace kit
