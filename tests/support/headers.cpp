// Nothing of its own: the target it belongs to only precompiles the
// headers that its folder's test programs share.
