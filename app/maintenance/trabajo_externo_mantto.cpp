#include "app/maintenance/trabajo_externo_mantto.h"

#include "common/excepciones.h"

namespace mantto {

using calc::Entero;
using calc::Numero;

TImportesTrabajoExterno ImportesTrabajoExterno(double horas, double precio, double importe_mob, double importe_mat,
                                               double dto_mob, double imp_mob, double dto_mat, double imp_mat) {
  TImportesTrabajoExterno r;
  r.Mob = ImportesManoObra(horas, precio, importe_mob, dto_mob, imp_mob);
  r.Mat = app::shell::LineMoney(app::shell::Moneda(importe_mat), app::shell::Moneda(dto_mat), app::shell::Moneda(imp_mat));
  r.Total = r.Mob.Total + r.Mat.Total;
  return r;
}

TLineaTrabajoExterno::TLineaTrabajoExterno(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo,
                                           int linea)
    : ctx_(ctx), editor_(editor), modo_(modo), linea_(linea) {}

TImportesTrabajoExterno TLineaTrabajoExterno::Importes() const {
  auto tasa = [this](const char* tabla, const char* campo, int codigo) {
    return TasaCatalogo(ctx_, tabla, campo, codigo);
  };
  return ImportesTrabajoExterno(HorasTaller, PrecioHora, ImporteMob, ImporteMat,
                                tasa("Descuentos", "DESCUENTO", TipoDesctoMob), tasa("Impuestos", "IMPUESTOS", TipoImpuMob),
                                tasa("Descuentos", "DESCUENTO", TipoDesctoMat), tasa("Impuestos", "IMPUESTOS", TipoImpuMat));
}

void TLineaTrabajoExterno::Mostrar() {
  try {
    if (modo_ == 1) {
      titulo_ = QStringLiteral("Añadir Trabajo Taller Externo");
      FechaIni = editor_.Datos.Fecha.isValid() ? editor_.Datos.Fecha : ctx_.Hoy();
      Taller = editor_.Datos.Taller;
      STaller = editor_.Datos.STaller;
      const app::shell::TConfig& config = ctx_.Config();
      if (config.F_Impuestos && TasaCatalogo(ctx_, "Impuestos", "CODIGO", config.Impuestos) > 0) {
        TipoImpuMob = TipoImpuMat = config.Impuestos;
      }
      return;
    }
    titulo_ = modo_ == 2 ? QStringLiteral("Editar Trabajo Taller Externo") : QStringLiteral("Eliminar Trabajo Taller Externo");
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select * Into Memory DbLinea from RepExternaMantto", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(linea_);
    q.Abrir();
    if (q.q().IsEmpty()) throw std::runtime_error("External work line not found");
    Taller = Entero(q.Campo("TALLER"));
    STaller = calc::Texto(q.Campo("S_TALLER")).left(40);
    FechaIni = calc::Fecha(q.Campo("FECHA_INI"));
    FechaFin = calc::Fecha(q.Campo("FECHA_FIN"));
    Trabajo = calc::Texto(q.Campo("TRABAJO"));
    HorasTaller = Numero(q.Campo("HORAS_TALLER"));
    PrecioHora = Numero(q.Campo("PRECIO_HORA"));
    ImporteMob = Numero(q.Campo("IMPORTE_MOB"));
    ImporteMat = Numero(q.Campo("IMPORTE_MAT"));
    TipoDesctoMob = Entero(q.Campo("TIPO_DESCTO_MOB"));
    TipoImpuMob = Entero(q.Campo("TIPO_IMPU_MOB"));
    TipoDesctoMat = Entero(q.Campo("TIPO_DESCTO_MAT"));
    TipoImpuMat = Entero(q.Campo("TIPO_IMPU_MAT"));
    if (modo_ == 2) {
      cargado_ = Importes();
      cargado_texto_ = STaller + "|" + FechaIni.toString() + "|" + FechaFin.toString() + "|" + Trabajo;
      editor_.Edicion().AnotarLinea(TipoEdicionMantto().lineas[2], linea_, calc::TAccionLinea::Modificar, true);
    }
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), modo_ == 1   ? QStringLiteral("Error al intentar AÑADIR registro.")
                                                            : modo_ == 2 ? QStringLiteral("Error al intentar EDITAR registro.")
                                                                         : QStringLiteral("Error al intentar ELIMINAR registro."));
  }
}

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
    case 1: return FechaIni.isValid() && Taller > 0 && ahora.Total > 0;
    case 2:
      return ahora.Total != cargado_.Total || ahora.Mob.Importe != cargado_.Mob.Importe ||
             ahora.Mat.Importe != cargado_.Mat.Importe ||
             STaller + "|" + FechaIni.toString() + "|" + FechaFin.toString() + "|" + Trabajo != cargado_texto_;
    default: return true;
  }
}

bool TLineaTrabajoExterno::Aceptar() {
  return AceptarLineaMantto(ctx_, editor_, 2, modo_, linea_, [this](calc::TTabla& t) {
    const TImportesTrabajoExterno m = Importes();
    auto fecha = [&](const char* campo, const QDate& d) {
      if (d.isValid()) {
        t.Campo(campo).SetAsFloat(calc::DiaMotor(d));
      } else {
        t.Campo(campo).Clear();
      }
    };
    t.Campo("S_MATRICULA").SetAsString(calc::Ansi(editor_.Vehiculo().Matricula.left(20)));
    t.Campo("TALLER").SetAsInteger(Taller);
    t.Campo("S_TALLER").SetAsString(calc::Ansi(STaller));
    fecha("FECHA_INI", FechaIni);
    fecha("FECHA_FIN", FechaFin);
    t.Campo("TRABAJO").SetAsString(calc::Ansi(Trabajo));
    t.Campo("HORAS_TALLER").SetAsFloat(HorasTaller);
    t.Campo("PRECIO_HORA").SetAsFloat(PrecioHora);
    t.Campo("IMPORTE_MOB").SetAsFloat(app::shell::Real(m.Mob.Importe));
    t.Campo("TIPO_DESCTO_MOB").SetAsInteger(TipoDesctoMob);
    t.Campo("DESCUENTO_MOB").SetAsFloat(app::shell::Real(m.Mob.Descuento));
    t.Campo("BASE_IMPONIBLE_MOB").SetAsFloat(app::shell::Real(m.Mob.BaseImponible));
    t.Campo("TIPO_IMPU_MOB").SetAsInteger(TipoImpuMob);
    t.Campo("IMPUESTOS_MOB").SetAsFloat(app::shell::Real(m.Mob.Impuestos));
    t.Campo("TOTAL_MOB").SetAsFloat(app::shell::Real(m.Mob.Total));
    t.Campo("IMPORTE_MAT").SetAsFloat(app::shell::Real(m.Mat.Importe));
    t.Campo("TIPO_DESCTO_MAT").SetAsInteger(TipoDesctoMat);
    t.Campo("DESCUENTO_MAT").SetAsFloat(app::shell::Real(m.Mat.Descuento));
    t.Campo("BASE_IMPONIBLE_MAT").SetAsFloat(app::shell::Real(m.Mat.BaseImponible));
    t.Campo("TIPO_IMPU_MAT").SetAsInteger(TipoImpuMat);
    t.Campo("IMPUESTOS_MAT").SetAsFloat(app::shell::Real(m.Mat.Impuestos));
    t.Campo("TOTAL_MAT").SetAsFloat(app::shell::Real(m.Mat.Total));
    t.Campo("TOTAL").SetAsFloat(app::shell::Real(m.Total));
  });
}

}  // namespace mantto
