/*
 * Holds one editing session over a machine's row, its staged fuels and, for an existing machine,
 * its staged intervals. Accept saves the three in one transaction, and Cancel undoes the staging.
 * A flag records that either has finished, and the destructor cancels when it is unset.
 */
#include "app/equipment/ficha_equipo.h"

#include <algorithm>

#include "app/calc/calc_datos.h"

namespace equipos {

TFichaEquipo::TFichaEquipo(const calc::CalcContext& ctx) : ctx_(ctx), editor_(ctx) {
  // Fuels need a machine code before the row exists, so one is reserved now; Aceptar later moves
  // them to the code of the saved row.
  combustibles_.emplace(ctx, calc::ReservarCodigo(ctx, "Equipos1"), true);
}

TFichaEquipo::TFichaEquipo(const calc::CalcContext& ctx, int equipo) : ctx_(ctx), editor_(ctx, equipo) {
  combustibles_.emplace(ctx, equipo);
  intervalos_.emplace(ctx, equipo);
}

TFichaEquipo::~TFichaEquipo() {
  // An exception must not leave a destructor, so a failing cancel is swallowed below.
  if (terminada_) return;
  try {
    Cancelar();
  } catch (...) {
    // The journal stays for the next open of the editor to empty.
  }
}

void TFichaEquipo::ElegirMarca(int marca) {
  editor_.Elegir(TCatalogoEquipo::Marca, marca);
  if (marca == 0) {
    editor_.Elegir(TCatalogoEquipo::Modelo, 0);
    return;
  }
  // Read after the brand is set, because Modelos filters by the brand the editor holds.
  const std::vector<TModelo> modelos = Modelos();
  if (modelos.size() == 1) {
    editor_.Elegir(TCatalogoEquipo::Modelo, modelos.front().Codigo);
    return;
  }
  // A model of another brand is not kept under this one: the row would
  // name a brand and a model that do not go together.
  const int modelo = editor_.Datos().Modelo.Codigo;
  // If the brand offers models 4 and 9, a current model 9 stays and a current 5 is cleared.
  if (modelo > 0 &&
      std::none_of(modelos.begin(), modelos.end(), [modelo](const TModelo& m) { return m.Codigo == modelo; }))
    editor_.Elegir(TCatalogoEquipo::Modelo, 0);
}

void TFichaEquipo::ElegirModelo(int modelo) {
  editor_.Elegir(TCatalogoEquipo::Modelo, modelo);
  if (modelo == 0) return;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select CodMarca Into Memory DbMarcaModelo from ModelosEqui", "Where Codigo = :m"});
  q.Param("m").SetAsInteger(modelo);
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return;
  const int marca = calc::Entero(r.Fields(0));
  calc::TConsulta existe(ctx_, calc::TBase::Principal,
                         {"Select Codigo Into Memory DbMarcaExiste from MarcasEqui", "Where Codigo = :m"});
  existe.Param("m").SetAsInteger(marca);
  // The brand is set only if its row still exists; otherwise the model is kept and the earlier
  // brand stays.
  if (marca > 0 && !existe.Abrir().IsEmpty()) editor_.Elegir(TCatalogoEquipo::Marca, marca);
}

std::vector<TFichaEquipo::TModelo> TFichaEquipo::Modelos() const {
  const int marca = editor_.Datos().Marca.Codigo;
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select Codigo, Modelo Into Memory DbModelosMarca from ModelosEqui"});
  if (marca > 0) q.Linea("Where CodMarca = :m");
  q.Linea("Order By Modelo, Codigo");
  if (marca > 0) q.Param("m").SetAsInteger(marca);
  std::vector<TModelo> v;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
    v.push_back({calc::Entero(r.Fields(0)), calc::Texto(r.Fields(1))});
  return v;
}

bool TFichaEquipo::Aceptar() {
  bool guardada = false;
  // Taken before Guardar, which moves the editor on to the saved row; the catch block needs the
  // old position for a retry.
  const TEditorEquipo::TPosicion posicion = editor_.Posicion();
  const int combustibles_en = combustibles_ ? combustibles_->Equipo() : 0;
  try {
    calc::TUnidadTrabajo uow(ctx_);
    guardada = editor_.Guardar();
    if (guardada) {
      if (combustibles_) {
        // Has to follow Guardar, when the row's final code is known, and precede the fuels' own
        // Aceptar.
        combustibles_->Reclavar(editor_.Equipo());
        combustibles_->Aceptar();
      }
      if (intervalos_) intervalos_->Aceptar();
      uow.Confirmar();
      // Done only after the commit, so a failed commit still leaves the staged intervals for a
      // retry or a cancel.
      if (intervalos_) intervalos_->Olvidar();
    }
  } catch (...) {
    // Nothing was written: the session stays where it was.
    editor_.VolverA(posicion);
    if (combustibles_) combustibles_->VolverA(combustibles_en);
    throw;
  }
  // The transaction object is gone by now, so the message does not hold a transaction open while
  // the user reads it.
  if (!guardada) {
    TEditorEquipo::AvisarMatriculaDuplicada();
    return false;
  }
  terminada_ = true;
  return true;
}

void TFichaEquipo::Cancelar() {
  if (combustibles_) combustibles_->Cancelar();
  if (intervalos_) intervalos_->Cancelar();
  // Set last: if a cancel throws, the session stays unfinished and the destructor tries again.
  terminada_ = true;
}

}  // namespace equipos
