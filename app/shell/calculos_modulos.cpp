/*
 * Fills the calculated fields of the data modules' tables. InstalarCalculosModulos gives each
 * table an OnCalcFields handler that wraps the current row in a TFila and passes it to one of the
 * functions here. Those read stored and lookup values through TFila, mostly work out amounts with
 * LineMoney, and write back through TFila, which touches calculated fields only. The money blocks
 * use TCurrency; the fuel and vehicle-control figures use double.
 */
#include "app/shell/calculos_modulos.h"

#include "app/shell/campos.h"
#include "app/shell/estado_programa.h"
#include "app/shell/line_money.h"
#include "app/shell/modulos_datos.h"
#include "common/util_sistema.h"

namespace app::shell {
namespace {

// The row a handler works on: reads stored and lookup values, writes the
// calculated fields the table has.
class TFila {
 public:
  explicit TFila(engine::TDataSet& d) : d_(d) {}
  // Empty and absent fields both read as 0, so the formulas need no null checks of their own.
  double Num(const char* campo) const {
    const engine::TField* f = d_.FindField(campo);
    return f != nullptr && !f->IsNull() ? f->AsFloat() : 0.0;
  }
  // A money field's value in currency (0 when empty or absent).
  TCurrency Mon(const char* campo) const {
    const engine::TField* f = d_.FindField(campo);
    return f != nullptr ? LeerMonedaCero(*f) : 0;
  }
  bool Bool(const char* campo) const {
    const engine::TField* f = d_.FindField(campo);
    return f != nullptr && f->AsBoolean();
  }
  // An absent field counts as empty, which lets StockRep tell a missing quantity from a real 0.
  bool Nulo(const char* campo) const {
    const engine::TField* f = d_.FindField(campo);
    return f == nullptr || f->IsNull();
  }
  void Poner(const char* campo, double valor) {
    if (engine::TField* f = Calculado(campo)) f->SetAsFloat(valor);
  }
  void PonerMon(const char* campo, TCurrency valor) {
    if (engine::TField* f = Calculado(campo)) EscribirMoneda(*f, valor);
  }
  void PonerTexto(const char* campo, const QString& texto) {
    if (engine::TField* f = Calculado(campo)) app::shell::PonerTexto(*f, texto);
  }
  void PonerBool(const char* campo, bool valor) {
    if (engine::TField* f = Calculado(campo)) f->SetAsBoolean(valor);
  }
  // The five fields of a money block, by their names in this table.
  void Bloque(const TLineMoney& l, const char* importe, const char* descuento, const char* base,
              const char* impuestos, const char* total) {
    if (importe != nullptr) PonerMon(importe, l.Importe);
    PonerMon(descuento, l.Descuento);
    PonerMon(base, l.BaseImponible);
    PonerMon(impuestos, l.Impuestos);
    PonerMon(total, l.Total);
  }
  engine::TDataSet& Dataset() const { return d_; }

 private:
  // The gate for every write: a field that is absent or not calculated gives null and the write is
  // skipped. Stored data is therefore never overwritten, and one function can serve tables whose
  // field names differ.
  engine::TField* Calculado(const char* campo) {
    engine::TField* f = d_.FindField(campo);
    return f != nullptr && f->FieldKind() == engine::TFieldKind::fkCalculated ? f : nullptr;
  }
  engine::TDataSet& d_;
};

using TCalculo = void (*)(TFila&);

// A row with quantity 3 and no price leaves its calculated fields unwritten.
void CantidadPorPrecioSiAmbos(TFila& f) {  // EntraRep
  if (!(f.Mon("CANTIDAD") > 0 && f.Mon("PRECIO") > 0)) return;
  f.Bloque(LineMoney(f.Mon("CANTIDAD"), f.Mon("PRECIO"), f.Mon("TipoDescuento"), f.Mon("TipoImpuesto")),
           "I_Importe", "IDescuento", "BaseImponible", "TotImpuestos", "TotImporte");
}

// One positive value is enough: quantity 3 with no price still gets its block written, where
// CantidadPorPrecioSiAmbos would leave it.
void CantidadPorPrecioSiAlguno(TFila& f) {  // RepuMantto, RepuAverias
  if (!(f.Mon("CANTIDAD") > 0 || f.Mon("PRECIO") > 0)) return;
  const TLineMoney l =
      LineMoney(f.Mon("CANTIDAD"), f.Mon("PRECIO"), f.Mon("TipoDescuento"), f.Mon("TipoImpuesto"));
  // Both spellings are tried; the one the table lacks is skipped by Calculado.
  f.PonerMon("iImporte", l.Importe);  // RepuAverias' name of the amount
  f.Bloque(l, "I_Importe", "IDescuento", "BaseImponible", "TotImpuestos", "TotImporte");
}

// Hours times price wins when both are positive; otherwise the stored IMPORTE is used. With 2
// hours at 30 the amount is 60 whatever IMPORTE holds; with 0 hours and IMPORTE 45 it is 45.
// Negative hours or price with no positive IMPORTE leave the row unwritten.
void HorasRepMantto(TFila& f) {  // HorasRepMantto, HorasRepAver
  const TCurrency horas = f.Mon("HORAS_TRABAJO");
  const TCurrency precio = f.Mon("PRECIO_HORA");
  TCurrency importe = 0;
  if (horas > 0 && precio > 0) {
    importe = Producto(horas, precio);
  } else if (f.Mon("IMPORTE") <= 0 && (horas < 0 || precio < 0)) {
    return;  // left empty
  } else {
    importe = f.Mon("IMPORTE");
  }
  f.Bloque(LineMoney(importe, f.Mon("TipoDescuento"), f.Mon("TipoImpuesto")), "I_Importe", "IDescuento",
           "BaseImponible", "TotImpuestos", "TotImporte");
}

void HorRepManttoEqui(TFila& f) {
  f.Bloque(LineMoney(f.Mon("IMPORTE"), f.Mon("TipoDescuento"), f.Mon("TipoImpuesto")), nullptr, "IDescuento",
           "BaseImponible", "TotImpuestos", "TotImporte");
}

// Labour and materials are two separate blocks, each with its own discount and tax rate. Labour
// follows hours times price when both are positive, else IMPORTE_MOB; materials always start from
// IMPORTE_MAT.
void RepExterna(TFila& f) {
  const TCurrency horas = f.Mon("HORAS_TALLER");
  const TCurrency precio = f.Mon("PRECIO_HORA");
  const TCurrency importe_mob = horas > 0 && precio > 0 ? Producto(horas, precio) : f.Mon("IMPORTE_MOB");
  const TLineMoney mob = LineMoney(importe_mob, f.Mon("TipoDesctoMob"), f.Mon("TipoImpuMob"));
  const TLineMoney mat = LineMoney(f.Mon("IMPORTE_MAT"), f.Mon("TipoDesctoMat"), f.Mon("TipoImpuMat"));
  f.Bloque(mob, "ImporteMob", "DescuentoMob", "BaseImpoMob", "ImpuestosMob", "TotalMob");
  f.Bloque(mat, nullptr, "DescuentoMat", "BaseImpoMat", "ImpuestosMat", "TotalMat");
  // Added up from the finished totals, because the two parts may be taxed at different rates.
  f.PonerMon("TotalRepExterna", mob.Total + mat.Total);
}

// These lines have no discount, so a fixed zero is passed and no discount field is written.
void GastosRuta(TFila& f) {
  const TLineMoney l = LineMoney(f.Mon("CANTIDAD"), f.Mon("PRECIO"), TCurrency{0}, f.Mon("TipoImpuesto"));
  f.PonerMon("BaseImponible", l.BaseImponible);
  f.PonerMon("TotImpuestos", l.Impuestos);
  f.PonerMon("I_Total", l.Total);
}

// No guard on sign: a negative DIFERENCIA goes into LineMoney as it stands.
void Regularizacion(TFila& f) {
  f.Bloque(LineMoney(f.Mon("DIFERENCIA"), f.Mon("PRECIO"), f.Mon("TipoDescuento"), f.Mon("TipoImpuesto")),
           "I_Importe", "I_Descuento", "BaseImponible", "I_Impuestos", "I_Total");
}

void StockRep(TFila& f) {
  f.Bloque(LineMoney(f.Mon("CANTIDAD"), f.Mon("PRECIO"), f.Mon("TipoDescuento"), f.Mon("TipoImpuesto")),
           "TotImporte", "IDescuento", "BaseImponible", "TotImpuestos", "ITotal");
  const bool presentes = !f.Nulo("CANTIDAD") && !f.Nulo("STOCK_MINIMO");
  // Reaching the minimum already counts: 5 in stock with a minimum of 5 sets the flag, 6 does not.
  // A negative quantity or an empty value on either side leaves it false.
  f.PonerBool("fStockMinimo",
              presentes && f.Mon("CANTIDAD") >= 0 && f.Mon("CANTIDAD") <= f.Mon("STOCK_MINIMO"));
  f.PonerTexto("S_Revisado", f.Bool("REVISADO") ? "SI" : "");
}

// The unloading charge is added after tax. For example, 100 at 1.50 with 21 % tax and a charge of
// 10 gives 150, 31.50 of tax, a total of 191.50 and a final unit price of 1.915.
void EntraCombus(TFila& f) {
  const double importe = f.Num("CANTIDAD") * f.Num("PRECIO_INICIAL");
  const double impuestos = importe * f.Num("TipoImpuesto") / 100.0;
  const double total = importe + impuestos + f.Num("IMP_DESCARGA");
  f.Poner("I_Importe", importe);
  f.Poner("I_Impuestos", impuestos);
  f.Poner("ImporteTotal", total);
  // Guards the division; without a positive quantity PrecioFinal is not written.
  if (f.Num("CANTIDAD") > 0) f.Poner("PrecioFinal", total / f.Num("CANTIDAD"));
}

void DepoCombus(TFila& f) { f.Poner("I_Importe", f.Num("CANTIDAD") * f.Num("PRECIO")); }

}  // namespace

// The controls handler keeps a pointer to `estado`, so that object must outlive the tables or
// their handlers.
void InstalarCalculosModulos(TBasesDatos& bases, const TEstadoPrograma& estado) {
  const std::pair<const char*, TCalculo> calculos[] = {
      {"TblEntraRep", CantidadPorPrecioSiAmbos}, {"TblRepuMantto", CantidadPorPrecioSiAlguno},
      {"TblRepuAverias", CantidadPorPrecioSiAlguno}, {"TblHorasRepMantto", HorasRepMantto},
      {"TblHorasRepAver", HorasRepMantto},          {"TblHorRepManttoEqui", HorRepManttoEqui},
      {"TblRepExterna", RepExterna},              {"TblGastosRuta", GastosRuta},
      {"TblRegularizacionRep", Regularizacion},   {"TblStockRepu", StockRep},
      {"TblEntraCombus", EntraCombus},           {"TblDepCombus", DepoCombus},
  };
  for (const auto& [componente, calculo] : calculos) {
    engine::TEngineTable* tabla = bases.BuscarTabla(componente);
    if (tabla == nullptr) continue;
    // Copied so that the lambda holds the function pointer by value; the array it comes from is
    // gone when this function returns.
    const TCalculo c = calculo;
    tabla->OnCalcFields = [c](engine::TDataSet& d) {
      TFila fila(d);
      c(fila);
    };
  }
  if (engine::TEngineTable* controles = bases.BuscarTabla("TblDatosControles")) {
    const TEstadoPrograma* e = &estado;
    controles->OnCalcFields = [e](engine::TDataSet& d) {
      // Checked at each calculation, not at installation, so the handler follows the current
      // screen; on other screens nothing is written.
      if (e->PantallaActual != 61 && e->PantallaActual != 30) return;
      TFila f(d);
      const QDate caducidad = d.FindField("CADUCIDAD") != nullptr ? FechaDe(d.FieldByName("CADUCIDAD")) : QDate();
      if (caducidad.isValid()) f.PonerTexto("sDiasFaltan", common::TextoPlazo(true, e->Reloj.Hoy(), caducidad));
      const double base = f.Num("IMPORTE") + f.Num("CONTROL_EMISIONES") - f.Num("DESCUENTO");
      const double impuestos = f.Num("TipoImpuesto") * base / 100.0;
      f.Poner("BaseImponible", base);
      f.Poner("TotImpuestos", impuestos);
      // TASA_TRAFICO and CONSORCIO are added untaxed. IMPORTE 40, CONTROL_EMISIONES 10 and
      // DESCUENTO 5 give a base of 45; at 21 % the tax is 9.45, and with charges of 4 and 1 the
      // total is 59.45.
      f.Poner("ImporteTotal", impuestos + base + f.Num("TASA_TRAFICO") + f.Num("CONSORCIO"));
    };
  }
}

}  // namespace app::shell
